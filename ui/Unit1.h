// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what the main window's commands do (copy, background colour, gradient, paste markup,
// keeping a line and putting a kept one back), when the context menu offers them
// (PopupMenuPopup), and that Enter types nothing (RichEditKeyPress); the components themselves
// are platform/'s, the markup is markup/'s, the kept lines settings/'.

#include <string>

#include "markup/color.h"
#include "platform/colorbox/colorbox.h"
#include "platform/colordialog/colordialog.h"
#include "platform/field/richedit.h"
#include "platform/forms/form.h"
#include "platform/menu/popupmenu.h"
#include "platform/toolbar/imagelist.h"
#include "platform/toolbar/toolbar.h"
#include "settings/settingsstore.h"
#include "ui_Unit1.h"

// The main window: a tool bar with the colour button, the colour box, the text field, the copy
// button and the help button; the field's context menu offers copying, the background colour, a
// gradient over the selection, pasting markup back as coloured text, keeping the line under a
// name and putting a kept line back.
// The tool buttons take no focus; their commands are within reach of the keyboard all the same:
// F1 anywhere in the window is the help button, the menu's "색상 추가..." the colour button.
// The components come from the form description (Unit1.ui), which also wires their events to the
// handlers below.
class TForm1 : public TForm, private Ui::TForm1 {
    Q_OBJECT
  public:
    explicit TForm1(QWidget* parent = nullptr);

  public slots:
    void btnColorClick(QObject* Sender);
    void ColorBoxChange(QObject* Sender);
    void btnCopyClick(QObject* Sender);
    void N1Click(QObject* Sender);
    void RichEditKeyPress(QObject* Sender, char& Key);
    void FormActivate(QObject* Sender);
    void BtnHelpClick(QObject* Sender);
    void N3Click(QObject* Sender);
    void N5Click(QObject* Sender);
    void N6Click(QObject* Sender);
    void N8Click(QObject* Sender);
    void N10Click(QObject* Sender);
    void N11Click(QObject* Sender);
    void PopupMenuPopup(QObject* Sender);

  public:
    // The colour of the cell at the 1-based byte position, `length` bytes long, read through the
    // field's selection.
    TColor GetColorAt(int position, int length);

    // The user's presets and kept lines, read from the settings file when the form is made.
    settings::SettingsStore& Settings() { return settings_; }

  private:
    // The field's line as the copy command writes it, read without moving the selection.
    std::string LineMarkup() const;
    // Replaces the field's text by the kept line's runs, as one step of the undo history.
    void PutBack(const settings::KeptLine& line);

    settings::SettingsStore settings_ = settings::SettingsStore::ForUser();
};

extern TForm1* Form1;

// The text of the help button's message.
extern const char* const kInformationText;
// The message of the markup paste when the clipboard holds no chat markup.
extern const char* const kNotMarkupText;
// The message of the markup paste when the program that holds the clipboard did not answer.
extern const char* const kClipboardUnreadText;
// The message of putting back a kept line whose markup does not read.
extern const char* const kUnreadableKeptLineText;
