// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how the program starts and runs its forms, follows the locale's decimal symbol, and what
// becomes of an exception that escapes an event; the box that shows it is messagedlg's, its text
// title's, Qt's translation qttranslation's, and the forms themselves are ui/'s.

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>

// The application object: the one QApplication of the program, which creates the main form,
// runs the message loop, keeps the locale's decimal symbol current, and catches what escapes
// the program's event handlers. It installs Qt's translation of its own texts for the user's
// locale when it starts.
class TApplication : public QApplication {
    Q_OBJECT
  public:
    TApplication(int& argc, char** argv);

    // Creates a form; the first one created becomes the main form, which Run shows.
    template <class Form>
    void CreateForm(Form*& reference) {
        reference = new Form(nullptr);
        if (!mainForm_) {
            mainForm_ = reference;
            reference->setAttribute(Qt::WA_DeleteOnClose);
        }
    }

    // Shows the main form and runs the message loop until it is closed; returns the exit code.
    int Run();

    QString Title() const { return applicationName(); }

    // The user's decimal symbol as the separator of the channel texts: read from the system
    // locale when the application starts and again when the system's settings change.
    static char DecimalSeparator();

    // Shows an exception that escaped an event handler: from any thread, one box at a time.
    static void HandleException(std::exception_ptr error);

    // Where exception messages go (the message box by default); tests put their own here.
    using ExceptionPresenter = std::function<void(const QString& text)>;
    static void SetExceptionPresenter(ExceptionPresenter presenter);

    bool notify(QObject* receiver, QEvent* event) override;

  protected:
    bool event(QEvent* event) override;

  private:
    QPointer<QWidget> mainForm_;
};

// The program's application object, as the platform's code refers to it.
extern TApplication* Application;
