// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBrush>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QList>
#include <QString>
#include <QTextCharFormat>

#include <vector>

// The input method events that a real Hangul input method sends a Qt 6 widget, recorded on
// X11 from fcitx5 5.0 with fcitx5-hangul (dubeolsik) and from ibus 1.5 with ibus-hangul, by
// logging every event a text field received while keys were typed with xdotool.
//
// fcitx5 sends a preedit with two text formats (an empty one, then the whole preedit
// highlighted) and a visible cursor after it, and commits with an event of its own, without
// attributes. ibus sends an empty event before each commit. Asked to drop a composition
// (QInputMethod::reset), fcitx5 commits it once more at once, ibus a moment later.
namespace hangul {

enum class Framework { Fcitx5, Ibus };

struct Step {
    QString preedit;  // empty: a commit
    QString commit;
};

// Each key's event: "dkssud" types 안녕 and leaves 녕 composing.
inline const std::vector<Step> kAnnyeongComposing = {
    {QStringLiteral("ㅇ"), {}}, {QStringLiteral("아"), {}}, {QStringLiteral("안"), {}},
    {{}, QStringLiteral("안")}, {QStringLiteral("ㄴ"), {}}, {QStringLiteral("녀"), {}},
    {QStringLiteral("녕"), {}},
};
// "rk": 가 composing.
inline const std::vector<Step> kGaComposing = {{QStringLiteral("ㄱ"), {}},
                                               {QStringLiteral("가"), {}}};
// "sk": 나 composing.
inline const std::vector<Step> kNaComposing = {{QStringLiteral("ㄴ"), {}},
                                               {QStringLiteral("나"), {}}};
// What ends a composition of `syllable` (a space, the next syllable, a click).
inline std::vector<Step> Committed(const QString& syllable) {
    return {{{}, syllable}};
}

inline QInputMethodEvent PreeditEvent(const QString& preedit) {
    QTextCharFormat highlighted;
    highlighted.setBackground(QColor(0x30, 0x8c, 0xc6));
    const QList<QInputMethodEvent::Attribute> attributes = {
        {QInputMethodEvent::TextFormat, 0, 0, QTextCharFormat()},
        {QInputMethodEvent::TextFormat, 0, static_cast<int>(preedit.size()), highlighted},
        {QInputMethodEvent::Cursor, static_cast<int>(preedit.size()), 1, 0},
    };
    return QInputMethodEvent(preedit, attributes);
}

inline void SendCommit(QObject* target, const QString& commit, Framework framework) {
    if (framework == Framework::Ibus) {
        QInputMethodEvent empty(QString(), {});
        QCoreApplication::sendEvent(target, &empty);
    }
    QInputMethodEvent event(QString(), {});
    event.setCommitString(commit);
    QCoreApplication::sendEvent(target, &event);
}

inline void Send(QObject* target, const std::vector<Step>& steps,
                 Framework framework = Framework::Fcitx5) {
    for (const Step& step : steps) {
        if (step.preedit.isEmpty()) {
            SendCommit(target, step.commit, framework);
        } else {
            QInputMethodEvent event = PreeditEvent(step.preedit);
            QCoreApplication::sendEvent(target, &event);
        }
    }
}

// What the input method sends after it was told to drop a composition of `preedit`.
inline void SendAfterReset(QObject* target, const QString& preedit, Framework framework) {
    SendCommit(target, preedit, framework);
    QInputMethodEvent empty(QString(), {});
    QCoreApplication::sendEvent(target, &empty);
}

}  // namespace hangul
