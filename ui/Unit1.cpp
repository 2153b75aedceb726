// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Unit1.h"

#include <optional>
#include <utility>
#include <vector>

#include "markup/chatdecoder.h"
#include "markup/chatmarkup.h"
#include "markup/coloredline.h"
#include "markup/gradient.h"
#include "markup/textforms.h"
#include "platform/application/application.h"
#include "platform/application/focusreturn.h"
#include "platform/application/messagedlg.h"
#include "platform/application/qcolorconversion.h"
#include "platform/application/qstringconversion.h"
#include "platform/clipboard/clipboard.h"
#include "platform/field/incomingtext.h"
#include "platform/field/mimesnapshot.h"
#include "settings/keptlinemarkup.h"
#include "ui/entryname.h"
#include "ui/gradientdialog.h"
#include "ui/keptlinesdialog.h"
#include "ui/settingssave.h"

TForm1* Form1 = nullptr;

const char* const kInformationText =
    "버전 : 2.2 \r\n"
    "만든 곳 : chatcolor 프로젝트\r\n"
    "받는 곳 : chatcolor 프로젝트의 배포 페이지\r\n"
    "허접하지만 조금의 도움이 되길...";

const char* const kNotMarkupText = "클립보드에 있는 글은 채팅 마크업이 아닙니다.";

const char* const kClipboardUnreadText =
    "클립보드를 읽지 못했습니다. 클립보드에 글을 둔 프로그램이 응답하지 않습니다.";

const char* const kUnreadableKeptLineText =
    "보관한 줄을 읽을 수 없습니다. 설정 파일에서 이 줄의 마크업이 손상되었습니다.";

namespace {

// The clipboard's text, read as paste and drop read their data: through one snapshot, so that an
// owner that never answers costs one wait. Without plain text, the text of its HTML; nothing when
// the owner kept it back.
std::optional<QString> ClipboardText() {
    const QMimeData* offered = Clipboard().Data();
    if (!offered) {
        return QString();
    }
    const field::MimeSnapshot data(*offered);
    const QString text = data.hasText()   ? data.text()
                         : data.hasHtml() ? field::TextOfHtml(data.html())
                                          : QString();
    if (text.isEmpty() && data.Unanswered()) {
        return std::nullopt;
    }
    return text;
}

// The runs as the field takes them, through its entry rules.
std::vector<field::TextRun> FieldRunsOf(const std::vector<ChatRun>& runs) {
    std::vector<field::TextRun> fieldRuns;
    for (const ChatRun& run : runs) {
        fieldRuns.push_back(
            {field::ToFieldText(FromCodePage(run.text, InvalidBytes::AsQuestionMark)),
             field::RunColor::Explicit, ColorToQColor(run.color)});
    }
    return fieldRuns;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : TForm(parent) {
    LoadSettings(settings_);
    setupUi(this);
}

void TForm1::btnColorClick(QObject* /*Sender*/) {
    if (!ColorDialog->Execute()) {
        return;
    }
    const TColor color = ColorDialog->Color();
    ColorBox->SetSelected(color);
    if (ColorBox->Selected() == color) {
        return;
    }
    ColorBox->AddColor(ColorCaption(color), color);
    ColorBox->SetSelected(color);
}

void TForm1::ColorBoxChange(QObject* /*Sender*/) {
    const TColor color = ColorBox->Selected();
    ColorDialog->SetColor(color);
    RichEdit->SetSelAttributesColor(color);
    RichEdit->SetFocus();
}

void TForm1::btnCopyClick(QObject* /*Sender*/) {
    // Nothing changes the field's text during the command, so it is read once.
    const std::string text = RichEdit->LinesText();
    if (text.empty()) {
        return;
    }
    const int length = RichEdit->GetTextLen();
    const char separator = TApplication::DecimalSeparator();
    // The walk over the cells moves the selection; a copy that fails leaves it as the user had
    // it.
    const TRichEdit::SavedSelection before = RichEdit->SaveSelection();
    try {
        const std::string markup = EncodeChatMarkup(
            text, length,
            [this](int position, int cellLength) { return GetColorAt(position, cellLength); },
            separator);
        Clipboard().SetAsText(markup);
    } catch (...) {
        RichEdit->RestoreSelection(before);
        throw;
    }
    RichEdit->SetSelStart(0);
    RichEdit->SetSelLength(length);
    RichEdit->SetFocus();
}

void TForm1::N1Click(QObject* Sender) {
    btnCopyClick(Sender);
}

void TForm1::RichEditKeyPress(QObject* /*Sender*/, char& Key) {
    if (Key == '\r') {
        Key = 0;
    }
}

void TForm1::FormActivate(QObject* /*Sender*/) {
    RichEdit->SetFontColor(ColorBox->Selected());
}

void TForm1::BtnHelpClick(QObject* /*Sender*/) {
    MessageDlg(QString::fromUtf8(kInformationText), TMsgDlgType::mtInformation);
}

void TForm1::N3Click(QObject* /*Sender*/) {
    if (!ColorDialog->Execute()) {
        return;
    }
    RichEdit->SetColor(ColorDialog->Color());
}

void TForm1::N5Click(QObject* /*Sender*/) {
    const std::string lines = RichEdit->LinesText();
    if (lines.empty()) {
        return;
    }
    const int length = RichEdit->GetTextLen();
    const int selStart = RichEdit->SelStart();
    const int selLength = RichEdit->SelLength();
    TGradientDialog::Line line;
    line.text = lines.substr(0, static_cast<std::size_t>(length));
    // Read without moving the selection, so that Cancel leaves the field as it was.
    for (const TextCell cell : CellsOf(line.text)) {
        line.cellColors.push_back(
            RichEdit->TextColorAt(static_cast<int>(cell.start), static_cast<int>(cell.length)));
    }
    // Nothing selected: the whole line.
    line.selectionStart = selLength > 0 ? static_cast<std::size_t>(selStart) : 0;
    line.selectionLength = static_cast<std::size_t>(selLength > 0 ? selLength : length);

    // The presets as the file holds them now, other running copies' included.
    settings_.Reload();
    TGradientDialog dialog(line, ColorBox->Colors(), *ColorDialog, settings_, RichEdit->Color(),
                           RichEdit->font(), this);
    if (!dialog.Execute()) {
        return;
    }
    ColorDialog->SetColor(dialog.ColorDialogState().Color());
    ColorDialog->SetCustomColors(dialog.ColorDialogState().CustomColors());
    const std::string_view selected =
        std::string_view(line.text).substr(line.selectionStart, line.selectionLength);
    RichEdit->SetRangeColors(
        RangesOf(selected, static_cast<int>(line.selectionStart), dialog.SelectionColors()));
    RichEdit->SetFocus();
}

void TForm1::N6Click(QObject* /*Sender*/) {
    // The clipboard's text enters as any pasted text does: line breaks as one, characters the
    // code page cannot hold as "?".
    const std::optional<QString> offered = ClipboardText();
    if (!offered) {
        ShowWarningBox(QString::fromUtf8(kClipboardUnreadText));
        return;
    }
    const QString text = field::ToFieldText(*offered);
    const std::optional<std::string> bytes = ToCodePage(text);
    const auto runs =
        bytes ? DecodeChatMarkup(WithoutFinalLineBreak(*bytes), TApplication::DecimalSeparator())
              : std::nullopt;
    if (!runs) {
        ShowWarningBox(QString::fromUtf8(kNotMarkupText));
        return;
    }
    RichEdit->PasteRuns(FieldRunsOf(*runs));
    RichEdit->SetFocus();
}

void TForm1::N8Click(QObject* Sender) {
    btnColorClick(Sender);
}

void TForm1::N10Click(QObject* /*Sender*/) {
    if (RichEdit->GetTextLen() == 0) {
        return;
    }
    // The name's question and the message boxes after it come one after another: the field gets
    // the keyboard back after the last of them.
    const FocusReturn focusReturn;
    const std::string markup = LineMarkup();
    const std::optional<std::string> name = AskEntryName(
        this,
        {QStringLiteral("줄 보관"), TextAsName(RichEdit->toPlainText()),
         [this](const std::string& taken) { return settings_.FindKeptLine(taken) != nullptr; },
         QStringLiteral("\"%1\" 이름으로 보관한 줄이 이미 있습니다. 새 줄로 바꿀까요?")});
    if (name) {
        settings_.PutKeptLine({*name, markup});
        SaveSettings(settings_);
    }
    RichEdit->SetFocus();
}

void TForm1::N11Click(QObject* /*Sender*/) {
    // The lines as the file holds them now, other running copies' included.
    settings_.Reload();
    if (settings_.KeptLines().empty()) {
        return;
    }
    // After the dialog, a message box may follow: the field gets the keyboard back after both.
    const FocusReturn focusReturn;
    TKeptLinesDialog dialog(settings_, RichEdit->Color(), RichEdit->font(),
                            TApplication::DecimalSeparator(), this);
    if (const std::optional<settings::KeptLine> chosen = dialog.Execute()) {
        PutBack(*chosen);
    }
    RichEdit->SetFocus();
}

void TForm1::PopupMenuPopup(QObject* /*Sender*/) {
    // A gradient and keeping the line need text, putting one back a kept line: an item that
    // cannot act now is shown disabled, as desktop menus show it, rather than doing nothing when
    // chosen.
    N5->setEnabled(RichEdit->GetTextLen() > 0);
    N10->setEnabled(RichEdit->GetTextLen() > 0);
    // A line another running copy kept counts too. A file that cannot be read now leaves the
    // lists as they were; a save says what failed.
    settings_.Reload();
    N11->setEnabled(!settings_.KeptLines().empty());
}

std::string TForm1::LineMarkup() const {
    return EncodeChatMarkup(
        RichEdit->LinesText(), RichEdit->GetTextLen(),
        [this](int position, int length) { return RichEdit->TextColorAt(position - 1, length); },
        TApplication::DecimalSeparator());
}

void TForm1::PutBack(const settings::KeptLine& line) {
    const auto runs = settings::ReadKeptLine(line, TApplication::DecimalSeparator());
    if (!runs) {
        ShowWarningBox(QString::fromUtf8(kUnreadableKeptLineText));
        return;
    }
    const TRichEdit::SavedSelection before = RichEdit->SaveSelection();
    RichEdit->SetSelStart(0);
    RichEdit->SetSelLength(RichEdit->GetTextLen());
    if (!RichEdit->PasteRuns(FieldRunsOf(*runs))) {
        RichEdit->RestoreSelection(before);
    }
}

TColor TForm1::GetColorAt(int position, int length) {
    RichEdit->SetSelStart(position - 1);
    RichEdit->SetSelLength(length);
    RichEdit->SetFocus();
    const TColor color = RichEdit->SelAttributesColor();
    RichEdit->SetSelLength(0);
    return color;
}
