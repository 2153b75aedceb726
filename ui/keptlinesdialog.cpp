// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/keptlinesdialog.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "markup/chatdecoder.h"
#include "platform/application/focusreturn.h"
#include "platform/application/messagedlg.h"
#include "platform/application/qcolorconversion.h"
#include "platform/application/qstringconversion.h"
#include "platform/application/screenfit.h"
#include "platform/field/incomingtext.h"
#include "settings/keptlinemarkup.h"
#include "ui/gradientpreviewaccessible.h"
#include "ui/settingssave.h"

namespace {

// Names for screen readers, kept apart from the labels' texts so that their access keys stay out.
void NameControls(Ui::TKeptLinesDialog& dialog) {
    dialog.LineList->setAccessibleName(QStringLiteral("보관한 줄"));
    dialog.Preview->setAccessibleName(QStringLiteral("미리 보기"));
    dialog.PutBackButton->setAccessibleName(QStringLiteral("넣기"));
    dialog.DeleteButton->setAccessibleName(QStringLiteral("삭제"));
    dialog.CloseButton->setAccessibleName(QStringLiteral("닫기"));
}

// The line as putting it back leaves it in the field (as much as the field holds), on one line:
// its line breaks as blanks. Nothing when its markup does not read.
std::optional<TGradientPreview::Runs> PreviewRunsOf(const settings::KeptLine& line,
                                                    char decimalSymbol) {
    const std::optional<std::vector<ChatRun>> runs = settings::ReadKeptLine(line, decimalSymbol);
    if (!runs) {
        return std::nullopt;
    }
    std::vector<field::TextRun> fieldRuns;
    for (const ChatRun& run : *runs) {
        fieldRuns.push_back(
            {field::ToFieldText(FromCodePage(run.text, InvalidBytes::AsQuestionMark)),
             field::RunColor::Explicit, ColorToQColor(run.color)});
    }
    field::CutToFit(fieldRuns, settings::kMaxLineBytes);
    TGradientPreview::Runs preview;
    for (field::TextRun& run : fieldRuns) {
        preview.emplace_back(run.text.replace(u'\n', u' '), run.color);
    }
    return preview;
}

}  // namespace

// The names of the store's kept lines, read from the store when the list asks for them: the
// list costs nothing for the lines it does not show.
class KeptLineNames : public QAbstractListModel {
  public:
    KeptLineNames(const settings::SettingsStore& store, QObject* parent)
        : QAbstractListModel(parent), store_(store) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(store_.KeptLines().size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) {
            return {};
        }
        return QString::fromStdString(
            store_.KeptLines().at(static_cast<std::size_t>(index.row())).name);
    }
    // The store's lines changed.
    void Refill() {
        beginResetModel();
        endResetModel();
    }

  private:
    const settings::SettingsStore& store_;
};

TKeptLinesDialog::TKeptLinesDialog(settings::SettingsStore& store, TColor background,
                                   const QFont& font, char decimalSymbol, QWidget* parent)
    : QDialog(parent),
      store_(store),
      decimalSymbol_(decimalSymbol),
      names_(new KeptLineNames(store, this)) {
    gradientpreview::InstallAccessibility();
    setupUi(this);
    LineList->setModel(names_);
    NameControls(*this);
    platform::MakeFixedDialog(this);
    Preview->setFont(font);
    Preview->SetBackground(ColorToQColor(background));
    connect(LineList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ShowChosen(); });
    connect(LineList, &QListView::activated, this, [this] { accept(); });
    connect(PutBackButton, &QPushButton::clicked, this, [this] { accept(); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteChosen(); });
    FillList(0);
}

std::optional<settings::KeptLine> TKeptLinesDialog::Execute() {
    const FocusReturn focusReturn;
    setWindowModality(Qt::ApplicationModal);
    if (exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return ChosenLine();
}

int TKeptLinesDialog::LineCount() const {
    return names_->rowCount();
}

QString TKeptLinesDialog::LineName(int row) const {
    return names_->index(row).data().toString();
}

int TKeptLinesDialog::ChosenRow() const {
    return LineList->currentIndex().row();
}

void TKeptLinesDialog::ChooseRow(int row) {
    LineList->setCurrentIndex(names_->index(row));
}

std::optional<settings::KeptLine> TKeptLinesDialog::ChosenLine() const {
    const int row = ChosenRow();
    const std::vector<settings::KeptLine>& lines = store_.KeptLines();
    if (row < 0 || static_cast<std::size_t>(row) >= lines.size()) {
        return std::nullopt;
    }
    return lines[static_cast<std::size_t>(row)];
}

bool TKeptLinesDialog::Choose(const std::string& name) {
    const std::vector<settings::KeptLine>& lines = store_.KeptLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].name == name) {
            ChooseRow(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

void TKeptLinesDialog::FillList(int row) {
    names_->Refill();
    ChooseRow(std::min(row, LineCount() - 1));
    ShowChosen();
}

void TKeptLinesDialog::ShowChosen() {
    const std::optional<settings::KeptLine> line = ChosenLine();
    PutBackButton->setEnabled(line.has_value());
    DeleteButton->setEnabled(line.has_value());
    // A line whose markup no longer reads shows nothing; putting it back says why.
    Preview->SetRuns(line ? PreviewRunsOf(*line, decimalSymbol_).value_or(TGradientPreview::Runs{})
                          : TGradientPreview::Runs{});
}

void TKeptLinesDialog::DeleteChosen() {
    const std::optional<settings::KeptLine> line = ChosenLine();
    if (!line || !AskYesNo(QStringLiteral("보관한 줄 \"%1\"을(를) 삭제할까요?")
                               .arg(QString::fromStdString(line->name)))) {
        return;
    }
    const int row = ChosenRow();
    store_.DeleteKeptLine(line->name);
    SaveSettings(store_);
    FillList(row);
    // The list, or the close button when nothing is left, keeps the keyboard.
    (LineCount() > 0 ? static_cast<QWidget*>(LineList) : CloseButton)->setFocus();
}
