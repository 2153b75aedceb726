// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/gradientdialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <optional>

#include "codepage/codepage.h"
#include "markup/channelgrid.h"
#include "markup/textforms.h"
#include "platform/application/focusreturn.h"
#include "platform/application/qcolorconversion.h"
#include "platform/application/screenfit.h"
#include "ui/gradientpreviewaccessible.h"

namespace {

// A colour to start from: the automatic colour reads as the colour its markup shows.
TColor PlainColor(TColor color) {
    return IsSystemColor(color) ? SnapToGrid(color) : color;
}

// Selects the entry that holds the colour, appending one under its label when none does, as
// the colour button does.
void SelectOrAdd(TColorBox* box, TColor color) {
    box->SetSelected(color);
    if (box->Selected() != color) {
        box->AddColor(ColorCaption(color), color);
        box->SetSelected(color);
    }
}

void FillFrom(TColorBox* box, const ColorList& colors) {
    box->HandleNeeded();
    for (const ColorEntry& entry : colors.Entries()) {
        if (!box->Colors().IndexOfColor(entry.color)) {
            box->AddColor(entry.label, entry.color);
        }
    }
}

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
void NameControls(Ui::TGradientDialog& dialog) {
    dialog.StartColorBox->setAccessibleName(QStringLiteral("시작 색상"));
    dialog.StartColorButton->setAccessibleName(QStringLiteral("시작 색상 고르기"));
    dialog.EndColorBox->setAccessibleName(QStringLiteral("끝 색상"));
    dialog.EndColorButton->setAccessibleName(QStringLiteral("끝 색상 고르기"));
    dialog.StepsEdit->setAccessibleName(QStringLiteral("단계"));
    dialog.Preview->setAccessibleName(QStringLiteral("미리 보기"));
    dialog.ButtonBox->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("확인"));
    dialog.ButtonBox->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("취소"));
}

QString CellText(std::string_view bytes) {
    const auto units = codepage::Decode(bytes);
    return units ? QString::fromStdU16String(*units) : QStringLiteral("?");
}

}  // namespace

TGradientDialog::TGradientDialog(Line line, const ColorList& colors,
                                 const TColorDialog& colorDialog, TColor background,
                                 const QFont& font, QWidget* parent)
    : QDialog(parent), line_(std::move(line)), colorDialog_(this) {
    gradientpreview::InstallAccessibility();
    setupUi(this);
    NameControls(*this);
    // A dialog of fixed size: a close box, no maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    platform::KeepOnScreen(this);
    KeepFirstButtonIcons(*ButtonBox);
    ButtonBox->button(QDialogButtonBox::Ok)->setText(QStringLiteral("확인(&O)"));
    ButtonBox->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("취소(&C)"));
    colorDialog_.SetColor(colorDialog.Color());
    colorDialog_.SetCustomColors(colorDialog.CustomColors());
    Preview->setFont(font);
    Preview->SetBackground(ColorToQColor(background));
    FillFrom(StartColorBox, colors);
    FillFrom(EndColorBox, colors);

    const std::vector<TextCell> cells = CellsOf(line_.text);
    std::optional<TColor> first;
    std::optional<TColor> last;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const bool selected = cells[i].start >= line_.selectionStart &&
                              cells[i].start < line_.selectionStart + line_.selectionLength;
        if (selected && !IsLineBreakCell(line_.text, cells[i])) {
            first = first.value_or(line_.cellColors.at(i));
            last = line_.cellColors.at(i);
        }
    }
    start_ = PlainColor(first.value_or(clBlack));
    end_ = PlainColor(last.value_or(start_));
    SelectOrAdd(StartColorBox, start_);
    SelectOrAdd(EndColorBox, end_);

    connect(StartColorBox, &TColorBox::OnChange, this,
            [this] { ChooseColor(StartColorBox, start_, StartColorBox->Selected()); });
    connect(EndColorBox, &TColorBox::OnChange, this,
            [this] { ChooseColor(EndColorBox, end_, EndColorBox->Selected()); });
    connect(StartColorButton, &QToolButton::clicked, this,
            [this] { PickColor(StartColorBox, start_); });
    connect(EndColorButton, &QToolButton::clicked, this, [this] { PickColor(EndColorBox, end_); });
    connect(StepsEdit, &QSpinBox::valueChanged, this, [this](int value) {
        smoothest_ = value == MaxSteps();
        Update();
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
    // colour button takes Enter as it takes Space, as a push button would.
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    auto* button = qobject_cast<QToolButton*>(focusWidget());
    if (button && enter) {
        button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TGradientDialog::SetStartColor(TColor color) {
    SelectOrAdd(StartColorBox, color);
    ChooseColor(StartColorBox, start_, color);
}

void TGradientDialog::SetEndColor(TColor color) {
    SelectOrAdd(EndColorBox, color);
    ChooseColor(EndColorBox, end_, color);
}

int TGradientDialog::MaxSteps() const {
    return MaxGradientSteps(GradientCells(SelectionText()), start_, end_);
}

std::string_view TGradientDialog::SelectionText() const {
    return std::string_view(line_.text).substr(line_.selectionStart, line_.selectionLength);
}

std::vector<TColor> TGradientDialog::SelectionColors() const {
    return GradientOfText(SelectionText(), start_, end_, Steps());
}

MarkupFigures TGradientDialog::Figures() const {
    std::vector<TColor> colors = line_.cellColors;
    const std::vector<TextCell> cells = CellsOf(line_.text);
    const auto firstSelected = std::find_if(cells.begin(), cells.end(), [this](TextCell cell) {
        return cell.start >= line_.selectionStart;
    });
    const std::vector<TColor> gradient = SelectionColors();
    std::copy(gradient.begin(), gradient.end(), colors.begin() + (firstSelected - cells.begin()));
    return FiguresOf(line_.text, colors);
}

void TGradientDialog::ChooseColor(TColorBox* box, TColor& color, TColor chosen) {
    // The box reports no entry while it has none selected; the colour then stays.
    if (chosen == clNoEntrySelected) {
        SelectOrAdd(box, color);
        return;
    }
    color = chosen;
    Update();
}

void TGradientDialog::PickColor(TColorBox* box, TColor& color) {
    colorDialog_.SetColor(color);
    if (!colorDialog_.Execute()) {
        return;
    }
    SelectOrAdd(box, colorDialog_.Color());
    ChooseColor(box, color, colorDialog_.Color());
}

void TGradientDialog::Update() {
    const int maxSteps = MaxSteps();
    {
        const QSignalBlocker blocker(StepsEdit);
        const int value = StepsEdit->value();
        StepsEdit->setRange(2, std::max(2, maxSteps));
        StepsEdit->setValue(smoothest_ ? maxSteps : std::min(value, maxSteps));
        StepsEdit->setEnabled(maxSteps >= 2);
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
        const QString cell = CellText(text.substr(cells[i].start, cells[i].length));
        if (!runs.empty() && runs.back().second == color) {
            runs.back().first += cell;
        } else {
            runs.emplace_back(cell, color);
        }
    }
    Preview->SetRuns(std::move(runs));
    const MarkupFigures figures = Figures();
    FiguresLabel->setText(QStringLiteral("태그 %1개, 마크업 %2바이트")
                              .arg(figures.tags)
                              .arg(static_cast<qulonglong>(figures.bytes)));
}
