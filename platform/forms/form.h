// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides a form's place and size and when it raises OnActivate; what it holds is left to its
// description in resources/ and its class in ui/.

#include <QPointer>
#include <QWidget>

// A top-level window of the program. It keeps its designed client size, and its designed place
// while the whole window fits the screen there (else it moves the least onto the screen), and
// raises OnActivate when it becomes the program's focused form: when one of its controls takes the
// keyboard focus while no form, or another form, held that role. Dialogs of the program (the
// message boxes, the colour dialog) do not take the role away, so closing one gives no new
// OnActivate; neither does switching to another program or minimising.
class TForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE SetClientWidth)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE SetClientHeight)
    Q_PROPERTY(bool MaximizeBox READ MaximizeBox WRITE SetMaximizeBox)
    Q_PROPERTY(QString FontName READ FontName WRITE SetFontName)
    Q_PROPERTY(int FontHeight READ FontHeight WRITE SetFontHeight)

  public:
    explicit TForm(QWidget* parent = nullptr);

    int Left() const { return x(); }
    void SetLeft(int left) { move(left, y()); }
    int Top() const { return y(); }
    void SetTop(int top) { move(x(), top); }
    int ClientWidth() const { return width(); }
    void SetClientWidth(int width) { resize(width, height()); }
    int ClientHeight() const { return height(); }
    void SetClientHeight(int height) { resize(width(), height); }

    bool MaximizeBox() const;
    void SetMaximizeBox(bool shown);

    QString FontName() const { return font().family(); }
    void SetFontName(const QString& name);
    // Negative: the character height in pixels; positive: the cell height in pixels.
    int FontHeight() const { return -font().pixelSize(); }
    void SetFontHeight(int height);

    // The form that holds the program's keyboard focus role, if any.
    static TForm* ActiveForm();

    void setVisible(bool visible) override;

  signals:
    void OnActivate(QObject* Sender);

  private:
    static void FocusChanged(QWidget* old, QWidget* now);
    static QPointer<TForm> activeForm_;
};
