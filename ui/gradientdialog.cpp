// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/gradientdialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <optional>

#include "markup/colorstops.h"
#include "markup/textforms.h"
#include "platform/application/focusreturn.h"
#include "platform/application/qcolorconversion.h"
#include "platform/application/qstringconversion.h"
#include "platform/application/screenfit.h"
#include "platform/colorbox/colorboxaccessible.h"
#include "ui/gradientpreviewaccessible.h"

namespace {

// Qt gives the standard buttons of each new button box new icons, and its pixmap cache keeps what
// it draws of an icon under a key of that icon's own until the cache is full (10 MB): each opening
// of the dialog would leave its icons' pixmaps behind. Every opening's buttons take the first
// opening's icons instead, whose pixmaps the cache then finds again.
void KeepFirstButtonIcons(QDialogButtonBox& box) {
    static QHash<int, QIcon> first;
    for (QAbstractButton* button : box.buttons()) {
        if (button->icon().isNull()) {
            continue;  // the style shows no icons on dialog buttons
        }
        const int which = box.standardButton(button);
        if (!first.contains(which)) {
            if (first.isEmpty()) {
                qAddPostRoutine([] { first.clear(); });  // pixmaps go before the application
            }
            first.insert(which, button->icon());
        }
        button->setIcon(first.value(which));
    }
}

// Names for screen readers, kept apart from the labels' texts so that their access keys stay out.
// The stop rows name their own controls.
void NameControls(Ui::TGradientDialog& dialog) {
    dialog.PresetBox->setAccessibleName(QStringLiteral("프리셋"));
    dialog.SavePresetButton->setAccessibleName(QStringLiteral("프리셋 저장"));
    dialog.DeletePresetButton->setAccessibleName(QStringLiteral("프리셋 삭제"));
    dialog.StepsEdit->setAccessibleName(QStringLiteral("단계"));
    dialog.Preview->setAccessibleName(QStringLiteral("미리 보기"));
    dialog.ButtonBox->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("확인"));
    dialog.ButtonBox->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("취소"));
}

}  // namespace

TGradientDialog::TGradientDialog(Line line, const ColorList& colors,
                                 const TColorDialog& colorDialog, settings::SettingsStore& store,
                                 TColor background, const QFont& font, QWidget* parent)
    : QDialog(parent), line_(std::move(line)), colorDialog_(this) {
    gradientpreview::InstallAccessibility();
    colorbox::InstallAccessibility();
    setupUi(this);
    NameControls(*this);
    colorbox::MakeAccessible(*PresetBox);
    platform::MakeFixedDialog(this);
    KeepFirstButtonIcons(*ButtonBox);
    ButtonBox->button(QDialogButtonBox::Ok)->setText(QStringLiteral("확인(&O)"));
    ButtonBox->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("취소(&C)"));
    colorDialog_.SetColor(colorDialog.Color());
    colorDialog_.SetCustomColors(colorDialog.CustomColors());
    Preview->setFont(font);
    Preview->SetBackground(ColorToQColor(background));

    stops_ = new TStopRows(
        ChoicesLayout,
        {StartLabel, StartColorBox, StartColorButton, StartAddButton, StartRemoveButton},
        {EndLabel, EndColorBox, EndColorButton, EndAddButton, EndRemoveButton}, colors);
    const GradientEnds ends = SelectionEnds(line_);
    stops_->SetStops({ends.start, ends.end});
    presets_ = new TPresetChooser(PresetBox, SavePresetButton, DeletePresetButton, store,
                                  [this] { return PresentAsPreset(); });

    connect(stops_, &TStopRows::StopsChanged, this, [this] {
        presets_->ShowNoEntry();
        Update();
    });
    connect(stops_, &TStopRows::PickRequested, this, &TGradientDialog::PickColor);
    connect(presets_, &TPresetChooser::PresetChosen, this, &TGradientDialog::UsePreset);
    // The dialog opens on the start colour, as before it had presets; they are a Shift+Tab away.
    StartColorBox->setFocus();
    connect(StepsEdit, &QSpinBox::valueChanged, this, [this](int value) {
        smoothest_ = value == MaxSteps();
        presets_->ShowNoEntry();
        Update();
    });
    // Rows come and go, and a new row's widgets show only once the event loop runs.
    ChoicesWidget->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* /*old*/, QWidget* now) {
        if (now && ChoicesWidget->isAncestorOf(now)) {
            ChoicesArea->ensureWidgetVisible(now);
        }
    });
    Update();
}

bool TGradientDialog::Execute() {
    const FocusReturn focusReturn;
    setWindowModality(Qt::ApplicationModal);
    return exec() == QDialog::Accepted;
}

void TGradientDialog::keyPressEvent(QKeyEvent* event) {
    // QDialog gives Enter to its default button unless a push button has the focus; a focused
    // tool button of a stop takes Enter as it takes Space, as a push button would.
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    auto* button = qobject_cast<QToolButton*>(focusWidget());
    if (button && enter) {
        button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TGradientDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ChoicesWidget && event->type() == QEvent::LayoutRequest) {
        FitChoicesToScreen();
    }
    return QDialog::eventFilter(watched, event);
}

void TGradientDialog::showEvent(QShowEvent* event) {
    // The screen it goes on is known now.
    FitChoicesToScreen();
    QDialog::showEvent(event);
}

void TGradientDialog::FitChoicesToScreen() {
    const QSize rows = ChoicesWidget->sizeHint();
    ChoicesArea->setFixedSize(rows);
    const int besides = layout()->totalSizeHint().height() - rows.height();
    const int room = platform::RoomOnScreen(*this).height() - besides;
    if (room >= rows.height()) {
        return;
    }
    // One row at least, however short the screen.
    const int height = std::max(room, StartColorBox->sizeHint().height());
    ChoicesArea->setFixedSize(rows.width() + ChoicesArea->verticalScrollBar()->sizeHint().width(),
                              height);
}

std::string_view TGradientDialog::SelectionText() const {
    return SelectedText(line_);
}

int TGradientDialog::SelectionCells() const {
    return GradientCells(SelectionText());
}

int TGradientDialog::MinSteps() const {
    return OfferedSteps(SelectionCells(), Stops()).min;
}

int TGradientDialog::MaxSteps() const {
    return OfferedSteps(SelectionCells(), Stops()).max;
}

std::vector<TColor> TGradientDialog::SelectionColors() const {
    return GradientOfText(SelectionText(), Stops(), Steps());
}

MarkupFigures TGradientDialog::Figures() const {
    return FiguresWith(line_, SelectionColors());
}

void TGradientDialog::PickColor(int stop) {
    colorDialog_.SetColor(Stops().at(static_cast<std::size_t>(stop)));
    if (!colorDialog_.Execute()) {
        return;
    }
    SetStop(stop, colorDialog_.Color());
}

void TGradientDialog::UsePreset(const settings::Preset& preset) {
    stops_->SetStops(preset.stops);
    const int steps = settings::StepsOver(preset, SelectionCells());
    smoothest_ = preset.steps == settings::kMostSteps || steps >= MaxSteps();
    Update(steps);
}

settings::Preset TGradientDialog::PresentAsPreset() const {
    return {{}, Stops(), smoothest_ ? settings::kMostSteps : Steps()};
}

void TGradientDialog::Update(std::optional<int> steps) {
    const StepLimits limits = OfferedSteps(SelectionCells(), Stops());
    {
        const QSignalBlocker blocker(StepsEdit);
        const int value = steps.value_or(StepsEdit->value());
        StepsEdit->setRange(limits.min, limits.max);
        StepsEdit->setValue(StepsWithin(limits, value, smoothest_));
        StepsEdit->setEnabled(limits.min < limits.max);
    }
    const std::string_view text = SelectionText();
    const std::vector<TextCell> cells = CellsOf(text);
    const std::vector<TColor> colors = SelectionColors();
    TGradientPreview::Runs runs;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (IsLineBreakCell(text, cells[i])) {
            continue;
        }
        const QColor color = ColorToQColor(colors[i]);
        const QString cell = FromCodePage(text.substr(cells[i].start, cells[i].length),
                                          InvalidBytes::AsQuestionMark);
        if (!runs.empty() && runs.back().second == color) {
            runs.back().first += cell;
        } else {
            runs.emplace_back(cell, color);
        }
    }
    Preview->SetRuns(std::move(runs));
    const MarkupFigures figures = FiguresWith(line_, colors);
    FiguresLabel->setText(QStringLiteral("태그 %1개, 마크업 %2바이트")
                              .arg(figures.tags)
                              .arg(static_cast<qulonglong>(figures.bytes)));
}
