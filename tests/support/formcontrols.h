// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how tests and benchmarks reach the controls of the main form and of its dialogs: by
// the object names their form descriptions give them, since the forms keep the classes uic makes
// of those descriptions to themselves. Header only, for the programs that link unit1.

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListView>
#include <QObject>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QtGlobal>

#include "platform/colorbox/colorbox.h"
#include "platform/colordialog/colordialog.h"
#include "platform/field/richedit.h"
#include "platform/menu/popupmenu.h"
#include "platform/toolbar/toolbar.h"
#include "ui/Unit1.h"
#include "ui/gradientdialog.h"
#include "ui/gradientpreview.h"
#include "ui/keptlinesdialog.h"

// The window's control of that name and class. One that is not there ends the program at once,
// naming it: a test cannot go on without it.
template <class T>
T* ControlOf(const QObject* window, const char* name) {
    T* control = window->findChild<T*>(QLatin1String(name));
    if (!control) {
        qFatal("%s has no %s named %s", window->metaObject()->className(),
               T::staticMetaObject.className(), name);
    }
    return control;
}

// The main form's controls, under the names of Unit1.ui.
class Form1Controls {
  public:
    explicit Form1Controls(const TForm1* form) : form_(form) {}

    TToolBar* ToolBar1() const { return ControlOf<TToolBar>(form_, "ToolBar1"); }
    TToolButton* btnColor() const { return ControlOf<TToolButton>(form_, "btnColor"); }
    TColorBox* ColorBox() const { return ControlOf<TColorBox>(form_, "ColorBox"); }
    TToolButton* ToolButton4() const { return ControlOf<TToolButton>(form_, "ToolButton4"); }
    TRichEdit* RichEdit() const { return ControlOf<TRichEdit>(form_, "RichEdit"); }
    TToolButton* btnCopy() const { return ControlOf<TToolButton>(form_, "btnCopy"); }
    TToolButton* BtnHelp() const { return ControlOf<TToolButton>(form_, "BtnHelp"); }
    TColorDialog* ColorDialog() const { return ControlOf<TColorDialog>(form_, "ColorDialog"); }
    TPopupMenu* PopupMenu() const { return ControlOf<TPopupMenu>(form_, "PopupMenu"); }
    TMenuItem* N1() const { return Item("N1"); }
    TMenuItem* N2() const { return Item("N2"); }
    TMenuItem* N3() const { return Item("N3"); }
    TMenuItem* N4() const { return Item("N4"); }
    TMenuItem* N5() const { return Item("N5"); }
    TMenuItem* N6() const { return Item("N6"); }
    TMenuItem* N7() const { return Item("N7"); }
    TMenuItem* N8() const { return Item("N8"); }
    TMenuItem* N9() const { return Item("N9"); }
    TMenuItem* N10() const { return Item("N10"); }
    TMenuItem* N11() const { return Item("N11"); }

  private:
    TMenuItem* Item(const char* name) const { return ControlOf<TMenuItem>(form_, name); }

    const TForm1* form_;
};

// The gradient dialog's controls, under the names of GradientDialog.ui.
class GradientDialogControls {
  public:
    explicit GradientDialogControls(const TGradientDialog* dialog) : dialog_(dialog) {}

    QScrollArea* ChoicesArea() const { return ControlOf<QScrollArea>(dialog_, "ChoicesArea"); }
    QComboBox* PresetBox() const { return ControlOf<QComboBox>(dialog_, "PresetBox"); }
    QPushButton* SavePresetButton() const { return Button("SavePresetButton"); }
    QPushButton* DeletePresetButton() const { return Button("DeletePresetButton"); }
    TColorBox* StartColorBox() const { return ControlOf<TColorBox>(dialog_, "StartColorBox"); }
    QToolButton* StartColorButton() const { return Tool("StartColorButton"); }
    QToolButton* StartAddButton() const { return Tool("StartAddButton"); }
    QToolButton* StartRemoveButton() const { return Tool("StartRemoveButton"); }
    TColorBox* EndColorBox() const { return ControlOf<TColorBox>(dialog_, "EndColorBox"); }
    QToolButton* EndColorButton() const { return Tool("EndColorButton"); }
    QToolButton* EndAddButton() const { return Tool("EndAddButton"); }
    QToolButton* EndRemoveButton() const { return Tool("EndRemoveButton"); }
    QSpinBox* StepsEdit() const { return ControlOf<QSpinBox>(dialog_, "StepsEdit"); }
    TGradientPreview* Preview() const { return ControlOf<TGradientPreview>(dialog_, "Preview"); }
    QLabel* FiguresLabel() const { return ControlOf<QLabel>(dialog_, "FiguresLabel"); }
    QDialogButtonBox* ButtonBox() const {
        return ControlOf<QDialogButtonBox>(dialog_, "ButtonBox");
    }

  private:
    QPushButton* Button(const char* name) const { return ControlOf<QPushButton>(dialog_, name); }
    QToolButton* Tool(const char* name) const { return ControlOf<QToolButton>(dialog_, name); }

    const TGradientDialog* dialog_;
};

// The kept lines' dialog's controls, under the names of KeptLinesDialog.ui.
class KeptLinesDialogControls {
  public:
    explicit KeptLinesDialogControls(const TKeptLinesDialog* dialog) : dialog_(dialog) {}

    QListView* LineList() const { return ControlOf<QListView>(dialog_, "LineList"); }
    QPushButton* PutBackButton() const { return Button("PutBackButton"); }
    QPushButton* DeleteButton() const { return Button("DeleteButton"); }
    QPushButton* CloseButton() const { return Button("CloseButton"); }
    TGradientPreview* Preview() const { return ControlOf<TGradientPreview>(dialog_, "Preview"); }

  private:
    QPushButton* Button(const char* name) const { return ControlOf<QPushButton>(dialog_, name); }

    const TKeptLinesDialog* dialog_;
};

inline Form1Controls Controls(const TForm1* form) {
    return Form1Controls(form);
}
inline GradientDialogControls Controls(const TGradientDialog* dialog) {
    return GradientDialogControls(dialog);
}
inline KeptLinesDialogControls Controls(const TKeptLinesDialog* dialog) {
    return KeptLinesDialogControls(dialog);
}
