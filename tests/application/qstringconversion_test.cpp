// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application/qstringconversion.h"

#include <QCoreApplication>
#include <QTest>

#include <optional>
#include <string>

// Checks the conversion between code page bytes and QString both ways. Valid bytes must read the
// same under either fallback, invalid ones show what each fallback gives, and text must turn into
// its exact bytes or into nothing.
class QStringConversionTest : public QObject {
    Q_OBJECT
  private slots:
    void validBytesReadAsTheirTextWhateverTheFallback() {
        const std::string bytes = "a\xB0\xA1 b";  // "a가 b"
        const QString text = QStringLiteral("a가 b");
        QCOMPARE(FromCodePage(bytes, InvalidBytes::AsQuestionMark), text);
        QCOMPARE(FromCodePage(bytes, InvalidBytes::AsLatin1), text);
        QCOMPARE(FromCodePageIfValid(bytes), std::optional<QString>(text));
        QCOMPARE(FromCodePage("", InvalidBytes::AsQuestionMark), QString());
        // Empty input is valid: it gives an empty string, not the nothing that stands for a
        // failure.
        QCOMPARE(FromCodePageIfValid(""), std::optional<QString>(QString()));
    }

    void invalidBytesTakeTheFallbackNamedAtTheCall() {
        // A lead byte without its second half, and one with a second half out of range.
        for (const std::string& bytes : {std::string("ab\xB0"), std::string("\xB0\x0A"
                                                                            "c")}) {
            // One bad byte turns the whole text into a single "?", so even the valid "ab" is not
            // kept; the Latin-1 fallback keeps one character for each byte.
            QCOMPARE(FromCodePage(bytes, InvalidBytes::AsQuestionMark), QStringLiteral("?"));
            QCOMPARE(FromCodePage(bytes, InvalidBytes::AsLatin1),
                     QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())));
            QCOMPARE(FromCodePageIfValid(bytes), std::nullopt);
        }
    }

    void textTheCodePageHoldsBecomesItsBytes() {
        QCOMPARE(ToCodePage(u"a가 b"), std::optional<std::string>("a\xB0\xA1 b"));
        QCOMPARE(ToCodePage(u""), std::optional<std::string>(""));
        QCOMPARE(ToCodePage(QStringLiteral("x가y").mid(1, 1)),
                 std::optional<std::string>("\xB0\xA1"));
        // The "a" would fit, but one character that doesn't refuses the whole text.
        QCOMPARE(ToCodePage(u"aก"), std::nullopt);
        QCOMPARE(ToCodePage(u"😀"), std::nullopt);
    }
};

int main(int argc, char** argv) {
    // No window is made here, so the core application is enough.
    QCoreApplication app(argc, argv);
    QStringConversionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "qstringconversion_test.moc"
