// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Unit1.h"

#include "markup/chatmarkup.h"
#include "markup/textforms.h"
#include "platform/application/application.h"
#include "platform/application/messagedlg.h"
#include "platform/clipboard/clipboard.h"

TForm1* Form1 = nullptr;

const char* const kInformationText =
    "버전 : 2.2 \r\n"
    "만든 곳 : chatcolor 프로젝트\r\n"
    "받는 곳 : chatcolor 프로젝트의 배포 페이지\r\n"
    "허접하지만 조금의 도움이 되길...";

TForm1::TForm1(QWidget* parent) : TForm(parent) {
    setupUi(this);
    DoCreate();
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
    const std::string markup = EncodeChatMarkup(
        text, length,
        [this](int position, int cellLength) { return GetColorAt(position, cellLength); },
        separator);
    Clipboard().SetAsText(markup);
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
    MessageDlg(QString::fromUtf8(kInformationText), TMsgDlgType::mtInformation, mbOK, 0);
}

void TForm1::N3Click(QObject* /*Sender*/) {
    if (!ColorDialog->Execute()) {
        return;
    }
    RichEdit->SetColor(ColorDialog->Color());
}

void TForm1::FormCreate(QObject* /*Sender*/) {}

TColor TForm1::GetColorAt(int position, int length) {
    RichEdit->SetSelStart(position - 1);
    RichEdit->SetSelLength(length);
    RichEdit->SetFocus();
    const TColor color = RichEdit->SelAttributesColor();
    RichEdit->SetSelLength(0);
    return color;
}
