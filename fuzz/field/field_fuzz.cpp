// SPDX-License-Identifier: GPL-3.0-or-later
// Pastes and drops random data into the text field through its real paste path (the clipboard
// with paste(), Ctrl+V or Shift+Insert, or a drop on its viewport) and checks after each one what
// the copy command relies on: at most 256 bytes, a lines text that is exactly the document's text
// in code page 949 with CR LF per line, a text length that matches it, byte positions that
// survive the selection, only characters of the code page, pasted HTML reduced to its text and
// text colours, the text around the paste point untouched, and nothing loaded that the pasted
// data names.
//
// Input: up to 8 records separated by the two bytes FF FF. Each record is
//   byte 0, the data offered: 0 text/plain bytes, 1 text/html bytes, 2 both with the same bytes,
//     3 plain text as UTF-16LE units (so lone surrogates), 4 HTML as UTF-16LE units, 5 HTML of
//     the first half and plain text of the second half (taken modulo 6);
//   byte 1, how: bits 0-1 paste(), Ctrl+V, Shift+Insert or a drop; bit 2 the drop proposes a
//     move (Shift held; else a copy); bit 3 the event loop runs between choosing the selection and
//     pasting; bit 4 the field is emptied first; bit 5 undo and redo follow;
//   bytes 2 and 3, the selection's start and length in byte positions, taken modulo what the
//     text allows (a drop goes to the start);
//   the rest, the data.
// Every input starts from an empty field, so that each finding reproduces from its input alone.

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextList>
#include <QWidget>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "codepage/codepage.h"
#include "markup/color.h"
#include "platform/application/application.h"
#include "platform/field/bytepositions.h"
#include "platform/field/incomingtext.h"
#include "platform/field/richedit.h"

namespace {

constexpr int kMaxLength = 256;
constexpr std::size_t kMaxRecords = 8;
constexpr std::string_view kRecordSeparator = "\xff\xff";

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "field_fuzz: %s\n", what.c_str());
    std::fflush(stderr);
    __builtin_trap();
}

void Expect(bool holds, const char* what) {
    if (!holds) {
        Fail(what);
    }
}

std::string Quoted(std::string_view bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out + "\"";
}

void ExpectBytes(const std::string& actual, const std::string& expected, const char* what) {
    if (actual != expected) {
        Fail(std::string(what) + "\n  expected: " + Quoted(expected) +
             "\n  actual:   " + Quoted(actual));
    }
}

// Files opened and connections made while a paste runs. Loading what pasted HTML names would
// open a path that the data spells out, a relative path (a relative URL is resolved against the
// working directory), or a path in the working directory; or connect to the network. The
// libraries' own data (fonts, their caches, code converters) is not what the data names.
struct AccessWatch {
    std::mutex mutex;
    bool active = false;
    std::string data;
    std::string workingDirectory;
    std::string violation;
};

AccessWatch& Watch() {
    static AccessWatch* watch = new AccessWatch;
    return *watch;
}

bool IsLibraryData(std::string_view path) {
    for (std::string_view dir :
         {"/usr/share/fonts/", "/usr/lib/", "/usr/share/fontconfig/", "/var/cache/fontconfig/",
          "/etc/fonts/", "/proc/", "/sys/", "/dev/"}) {
        if (path.substr(0, dir.size()) == dir) {
            return true;
        }
    }
    return path.find("/.cache/fontconfig/") != std::string_view::npos;
}

void NoteAccess(const char* path, const char* how) {
    if (!path) {
        return;
    }
    AccessWatch& watch = Watch();
    std::lock_guard lock(watch.mutex);
    if (!watch.active || !watch.violation.empty()) {
        return;
    }
    const std::string_view p(path);
    if (p.empty() || IsLibraryData(p)) {
        return;
    }
    const bool relative = p.front() != '/';
    const bool named = p.size() > 1 && watch.data.find(p) != std::string::npos;
    const bool inWorkingDirectory =
        !watch.workingDirectory.empty() &&
        p.substr(0, watch.workingDirectory.size() + 1) == watch.workingDirectory + "/";
    if (relative || named || inWorkingDirectory) {
        watch.violation = std::string(how) + " " + std::string(p);
    }
}

void NoteConnect(const sockaddr* address) {
    if (!address || (address->sa_family != AF_INET && address->sa_family != AF_INET6)) {
        return;
    }
    AccessWatch& watch = Watch();
    std::lock_guard lock(watch.mutex);
    if (watch.active && watch.violation.empty()) {
        watch.violation = "a network connection";
    }
}

template <class Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

mode_t ModeArgument(int flags, va_list args) {
    return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

// The process's own open and connect calls pass through here on their way to the C library.
extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    NoteAccess(path, "open");
    static const auto next = Next<int (*)(const char*, int, ...)>("open");
    return next(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    NoteAccess(path, "open");
    static const auto next = Next<int (*)(const char*, int, ...)>("open64");
    return next(path, flags, mode);
}

int __open_2(const char* path, int flags) {
    NoteAccess(path, "open");
    static const auto next = Next<int (*)(const char*, int)>("__open_2");
    return next(path, flags);
}

int __open64_2(const char* path, int flags) {
    NoteAccess(path, "open");
    static const auto next = Next<int (*)(const char*, int)>("__open64_2");
    return next(path, flags);
}

int openat(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    NoteAccess(path, "open");
    static const auto next = Next<int (*)(int, const char*, int, ...)>("openat");
    return next(dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    NoteAccess(path, "open");
    static const auto next = Next<int (*)(int, const char*, int, ...)>("openat64");
    return next(dir, path, flags, mode);
}

int connect(int socket, const sockaddr* address, socklen_t length) {
    NoteConnect(address);
    static const auto next = Next<int (*)(int, const sockaddr*, socklen_t)>("connect");
    return next(socket, address, length);
}

}  // extern "C"

namespace {

class WatchedPaste {
  public:
    explicit WatchedPaste(std::string data) {
        AccessWatch& watch = Watch();
        std::lock_guard lock(watch.mutex);
        watch.data = std::move(data);
        watch.violation.clear();
        watch.active = true;
    }
    ~WatchedPaste() { Stop(); }
    WatchedPaste(const WatchedPaste&) = delete;
    WatchedPaste& operator=(const WatchedPaste&) = delete;

    void Check() {
        const std::string violation = Stop();
        if (!violation.empty()) {
            Fail("the paste loaded what the data names: " + violation);
        }
    }

  private:
    std::string Stop() {
        AccessWatch& watch = Watch();
        std::lock_guard lock(watch.mutex);
        watch.active = false;
        watch.data = {};
        return watch.violation;
    }
};

enum class DataKind { Plain, Html, Both, PlainUtf16, HtmlUtf16, HtmlAndPlain };
enum class Way { Paste, CtrlV, ShiftInsert, Drop };

struct Record {
    DataKind kind = DataKind::Plain;
    Way way = Way::Paste;
    bool proposeMove = false;
    bool runEventsFirst = false;
    bool emptyFirst = false;
    bool undoAndRedo = false;
    int start = 0;
    int length = 0;
    std::string_view data;
};

std::vector<Record> ReadRecords(const std::uint8_t* bytes, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(bytes), size);
    std::vector<Record> records;
    while (records.size() < kMaxRecords) {
        const std::size_t end = input.find(kRecordSeparator);
        const std::string_view piece = input.substr(0, end);
        const auto at = [&](std::size_t i) {
            return i < piece.size() ? static_cast<std::uint8_t>(piece[i]) : std::uint8_t{0};
        };
        Record record;
        record.kind = static_cast<DataKind>(at(0) % 6);
        record.way = static_cast<Way>(at(1) & 3);
        record.proposeMove = at(1) & 4;
        record.runEventsFirst = at(1) & 8;
        record.emptyFirst = at(1) & 16;
        record.undoAndRedo = at(1) & 32;
        record.start = at(2);
        record.length = at(3);
        record.data = piece.size() > 4 ? piece.substr(4) : std::string_view();
        records.push_back(record);
        if (end == std::string_view::npos) {
            break;
        }
        input.remove_prefix(end + kRecordSeparator.size());
    }
    return records;
}

QString Utf16Units(std::string_view bytes) {
    QString text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text += QChar(static_cast<char16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                            (static_cast<std::uint8_t>(bytes[i + 1]) << 8)));
    }
    return text;
}

QByteArray Bytes(std::string_view bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::unique_ptr<QMimeData> MimeDataOf(const Record& record) {
    auto mime = std::make_unique<QMimeData>();
    const std::string_view data = record.data;
    switch (record.kind) {
        case DataKind::Plain:
            mime->setData(QStringLiteral("text/plain"), Bytes(data));
            break;
        case DataKind::Html:
            mime->setData(QStringLiteral("text/html"), Bytes(data));
            break;
        case DataKind::Both:
            mime->setData(QStringLiteral("text/html"), Bytes(data));
            mime->setData(QStringLiteral("text/plain"), Bytes(data));
            break;
        case DataKind::PlainUtf16:
            mime->setText(Utf16Units(data));
            break;
        case DataKind::HtmlUtf16:
            mime->setHtml(Utf16Units(data));
            break;
        case DataKind::HtmlAndPlain:
            mime->setData(QStringLiteral("text/html"), Bytes(data.substr(0, data.size() / 2)));
            mime->setData(QStringLiteral("text/plain"), Bytes(data.substr(data.size() / 2)));
            break;
    }
    return mime;
}

// Where the data could name a file: its bytes, and its text and HTML as the field reads them.
std::string NamedIn(std::string_view bytes, const QMimeData& mime) {
    return std::string(bytes) + '\n' + mime.text().toStdString() + '\n' + mime.html().toStdString();
}

bool IsPlainKind(DataKind kind) {
    return kind == DataKind::Plain || kind == DataKind::PlainUtf16;
}

// One character of the field's text in code page 949: ASCII takes one byte, every other
// character the code page holds two. Nothing when the field should never hold the character.
std::optional<std::string> FieldCharacterBytes(QStringView character) {
    const char16_t first = character.front().unicode();
    if ((first < 0x20 && first != u'\t') || first == 0x7F) {
        return std::nullopt;  // control characters come in as "?"
    }
    const std::optional<std::string> bytes =
        codepage::Encode(std::u16string_view(character.utf16(), character.size()));
    if (!bytes || bytes->size() != (first < 0x80 ? 1u : 2u)) {
        return std::nullopt;
    }
    return bytes;
}

// The lines text the document should give: every line in code page 949 followed by CR LF.
std::string ExpectedLinesText(const QTextDocument& document) {
    const QString raw = document.toRawText();
    if (raw.isEmpty()) {
        return {};
    }
    std::string lines;
    for (qsizetype i = 0; i < raw.size();) {
        const qsizetype length = field::CharacterUnits(raw, i);
        const QStringView character = QStringView(raw).mid(i, length);
        i += length;
        if (character.front() == QChar::ParagraphSeparator) {
            lines += "\r\n";
            continue;
        }
        const std::optional<std::string> bytes = FieldCharacterBytes(character);
        if (!bytes) {
            Fail("the field holds U+" +
                 QString::number(character.front().unicode(), 16).toUpper().toStdString() +
                 ", which it should never take in");
        }
        lines += *bytes;
    }
    return lines + "\r\n";
}

// The field text of pasted plain text, worked out here apart from the field: each line break
// (CR LF, CR, LF, U+2028, U+2029) a CR LF, a no-break space a blank, a tab itself, every other
// control character and every character outside the code page "?".
std::string ExpectedPlainText(const QString& text) {
    std::string bytes;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = field::CharacterUnits(text, i);
        const char16_t c = text[i].unicode();
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            bytes += "\r\n";
            i += 2;
            continue;
        }
        if (c == u'\r' || c == u'\n' || c == 0x2028 || c == 0x2029) {
            bytes += "\r\n";
        } else if (c == 0x00A0) {
            bytes += ' ';
        } else if (c == u'\t' || (c >= 0x20 && c < 0x7F)) {
            bytes += static_cast<char>(c);
        } else if (c < 0x80) {
            bytes += '?';
        } else {
            bytes += FieldCharacterBytes(QStringView(text).mid(i, length)).value_or("?");
        }
        i += length;
    }
    return bytes;
}

// A cell of incoming text: its bytes, and the colour that the field should report for it,
// line breaks included; nothing for text that takes the colour typing at the paste point takes.
struct Cell {
    std::string bytes;
    std::optional<TColor> color;
};

// Plain text takes the typing colour; text read from HTML its own colour, or the automatic one.
std::vector<Cell> CellsOf(const std::vector<field::TextRun>& runs, bool plain) {
    std::vector<Cell> cells;
    for (const field::TextRun& run : runs) {
        std::optional<TColor> color = clWindowText;
        if (run.kind == field::RunColor::Explicit) {
            color = RGB(static_cast<std::uint8_t>(run.color.red()),
                        static_cast<std::uint8_t>(run.color.green()),
                        static_cast<std::uint8_t>(run.color.blue()));
        } else if (run.kind == field::RunColor::Insertion) {
            color = std::nullopt;
        }
        if (plain) {
            Expect(run.kind == field::RunColor::Insertion, "plain text takes the typing colour");
        }
        for (qsizetype i = 0; i < run.text.size();) {
            const qsizetype length = field::CharacterUnits(run.text, i);
            const QStringView character = QStringView(run.text).mid(i, length);
            i += length;
            if (character.front() == u'\n') {
                cells.push_back({"\r\n", color});
                continue;
            }
            const std::optional<std::string> bytes = FieldCharacterBytes(character);
            Expect(bytes.has_value(), "incoming text holds a character the field never takes");
            cells.push_back({*bytes, color});
        }
    }
    return cells;
}

// The cells that fit into `available` bytes: the first one that does not fit ends them.
std::vector<Cell> CellsThatFit(std::vector<Cell> cells, int available) {
    std::size_t used = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        used += cells[i].bytes.size();
        if (used > static_cast<std::size_t>(std::max(available, 0))) {
            cells.resize(i);
            break;
        }
    }
    return cells;
}

std::string Joined(const std::vector<Cell>& cells) {
    std::string bytes;
    for (const Cell& cell : cells) {
        bytes += cell.bytes;
    }
    return bytes;
}

QTextCharFormat WithoutForeground(QTextCharFormat format) {
    format.clearForeground();
    return format;
}

class Harness {
  public:
    Harness() {
        auto* layout = new QHBoxLayout(&window_);
        field_ = new TRichEdit(&window_);
        field_->setObjectName(QStringLiteral("RichEdit"));
        field_->setFixedSize(336, 22);
        field_->setProperty("Color", 5723991);
        field_->setProperty("FontName", QStringLiteral("굴림체"));
        field_->setProperty("FontHeight", -12);
        field_->setProperty("FontBold", true);
        field_->setProperty("FontColor", -16777208);
        field_->setProperty("HideSelection", false);
        field_->setProperty("MaxLength", kMaxLength);
        field_->setProperty("WordWrap", false);
        field_->setProperty("ImeName", QStringLiteral("Microsoft Office IME 2007"));
        layout->addWidget(field_);
        // Pasted and dropped text is not typed: the key-press handler never sees it, and the keys
        // sent here (Ctrl+V, Shift+Insert, Delete, Ctrl+Z, Ctrl+Y) type nothing.
        QObject::connect(field_, &TRichEdit::OnKeyPress, [](QObject*, char& key) {
            Fail("OnKeyPress saw byte " + std::to_string(static_cast<unsigned char>(key)));
        });
        window_.show();
        window_.activateWindow();
        Expect(QTest::qWaitForWindowActive(&window_), "the field's window becomes active");
        field_->setFocus();
        field_->SetFontColor(clBlack);  // as the window's first activation does

        // The format that all text in the field shares apart from its colour, and the format of
        // its lines, as plain text typed into the empty field has them.
        auto mime = std::make_unique<QMimeData>();
        mime->setText(QStringLiteral("a"));
        QGuiApplication::clipboard()->setMimeData(mime.release());
        field_->paste();
        const QTextBlock first = field_->document()->begin();
        Expect(first.text() == QStringLiteral("a"), "plain text pastes into the empty field");
        textFormat_ = WithoutForeground(first.begin().fragment().charFormat());
        blockFormat_ = first.blockFormat();
        Empty(true);
    }

    void Run(const std::uint8_t* data, std::size_t size) {
        Empty(true);
        for (const Record& record : ReadRecords(data, size)) {
            if (record.emptyFirst) {
                Empty();
            }
            Paste(record);
        }
    }

  private:
    // Empties the field as a user does: select all, Delete. At the start of an input the
    // document also forgets its history, as a new one knows none: a document that can undo keeps
    // every character and format ever put into it, and the field lives for the whole run.
    void Empty(bool forgetHistory = false) {
        field_->SetSelStart(0);
        field_->SetSelLength(field_->GetTextLen());
        QTest::keyClick(field_, Qt::Key_Delete);
        if (forgetHistory) {
            field_->document()->clear();
        }
        ExpectBytes(field_->LinesText(), "", "select all and Delete empty the field");
        Expect(field_->GetTextLen() == 0, "the empty field has no text length");
    }

    void Paste(const Record& record) {
        const std::string before = field_->LinesText();
        const int length = field_->GetTextLen();
        std::unique_ptr<QMimeData> mime = MimeDataOf(record);
        const std::vector<Cell> offered =
            CellsOf(field::RunsFromMimeData(*mime), IsPlainKind(record.kind));
        if (IsPlainKind(record.kind)) {
            ExpectBytes(Joined(offered), ExpectedPlainText(mime->text()),
                        "plain text reaches the field with its line breaks, blanks and \"?\"");
        }

        int at = 0;
        int replaced = 0;
        TColor typing = clWindowText;
        std::optional<Qt::DropAction> dropAction;
        std::optional<Qt::DropAction> answered;
        {
            WatchedPaste watch(NamedIn(record.data, *mime));
            if (record.way == Way::Drop) {
                at = Drop(record, std::move(mime), typing, answered, dropAction);
            } else {
                field_->SetSelStart(record.start % (length + 1));
                at = field_->SelStart();
                field_->SetSelLength(record.length % (length - at + 1));
                replaced = field_->SelLength();
                Expect(field_->SelStart() == at, "setting the length keeps the start");
                // What typing over the selection would take: its first cell's colour.
                typing = field_->SelAttributesColor();
                if (record.runEventsFirst) {
                    QCoreApplication::processEvents();
                }
                QGuiApplication::clipboard()->setMimeData(mime.release());
                Expect(field_->canPaste(), "the field can paste text and HTML");
                if (record.way == Way::Paste) {
                    field_->paste();
                } else if (record.way == Way::CtrlV) {
                    QTest::keyClick(field_, Qt::Key_V, Qt::ControlModifier);
                } else {
                    QTest::keyClick(field_, Qt::Key_Insert, Qt::ShiftModifier);
                }
            }
            // The field lays out and paints what it took in, as it would on screen.
            QCoreApplication::processEvents();
            watch.Check();
        }

        const std::vector<Cell> inserted = CellsThatFit(offered, kMaxLength - (length - replaced));
        const std::string insertedBytes = Joined(inserted);
        const std::string after = field_->LinesText();
        std::string expected = before;
        if (before.empty() && !insertedBytes.empty()) {
            expected = insertedBytes + "\r\n";
        } else if (!insertedBytes.empty()) {
            expected = before.substr(0, static_cast<std::size_t>(at)) + insertedBytes +
                       before.substr(static_cast<std::size_t>(at + replaced));
        }
        ExpectBytes(after, expected,
                    "the paste puts in as much of the data as fits, between the text before and "
                    "after the paste point");
        if (dropAction) {
            Expect(*answered == Qt::CopyAction && *dropAction == Qt::CopyAction,
                   "a drop from another program is a copy, answered as one during the drag");
        }
        if (!insertedBytes.empty()) {
            const int end = at + static_cast<int>(insertedBytes.size());
            Expect(field_->SelStart() == end && field_->SelLength() == 0,
                   "the caret is after the pasted text");
        } else if (record.way != Way::Drop) {
            Expect(field_->SelStart() == at && field_->SelLength() == replaced,
                   "a paste that takes nothing leaves the selection as it was");
        }

        CheckField();
        CheckColors(at, inserted, typing);

        if (record.undoAndRedo) {
            QTest::keyClick(field_, Qt::Key_Z, Qt::ControlModifier);
            QCoreApplication::processEvents();
            CheckField();
            QTest::keyClick(field_, Qt::Key_Y, Qt::ControlModifier);
            QCoreApplication::processEvents();
            CheckField();
            ExpectBytes(field_->LinesText(), after, "redo after undo gives the text back");
        }
    }

    // Drops the data at the byte position the record names, as a drag from another program
    // does; returns the byte position where it goes in.
    int Drop(const Record& record, std::unique_ptr<QMimeData> mime, TColor& typing,
             std::optional<Qt::DropAction>& answered, std::optional<Qt::DropAction>& action) {
        field_->SetSelStart(record.start % (field_->GetTextLen() + 1));
        QCoreApplication::processEvents();
        field_->ensureCursorVisible();
        const QPoint point = field_->cursorRect().center();
        const int position = field_->cursorForPosition(point).position();
        const int at = ByteOffsetOf(position);
        field_->SetSelStart(at);
        typing = field_->SelAttributesColor();

        // The desktop proposes a move for a drag with Shift held, else a copy.
        const Qt::KeyboardModifiers modifiers =
            record.proposeMove ? Qt::ShiftModifier : Qt::NoModifier;
        const Qt::DropActions possible = Qt::CopyAction | Qt::MoveAction;
        QWidget* viewport = field_->viewport();
        QDragEnterEvent enter(point, possible, mime.get(), Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(point, possible, mime.get(), Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(viewport, &move);
        Expect(move.isAccepted(), "the field accepts dragged text and HTML");
        answered = move.dropAction();
        QDropEvent drop(QPointF(point), possible, mime.get(), Qt::LeftButton, modifiers);
        Expect(drop.proposedAction() == (record.proposeMove ? Qt::MoveAction : Qt::CopyAction),
               "the drop proposes the action of its modifiers");
        QCoreApplication::sendEvent(viewport, &drop);
        Expect(drop.isAccepted(), "the field accepts dropped text and HTML");
        action = drop.dropAction();
        return at;
    }

    // The byte offset of a document position, counted here from the document's raw text.
    int ByteOffsetOf(int position) const {
        const QString raw = field_->document()->toRawText();
        int bytes = 0;
        for (qsizetype i = 0; i < position && i < raw.size(); ++i) {
            bytes += raw[i] == QChar::ParagraphSeparator || raw[i].unicode() >= 0x80 ? 2 : 1;
        }
        return bytes;
    }

    void CheckField() {
        const int length = field_->GetTextLen();
        Expect(length <= kMaxLength, "the field holds at most 256 bytes");
        const std::string lines = field_->LinesText();
        ExpectBytes(lines, ExpectedLinesText(*field_->document()),
                    "the lines text is the document's text in code page 949, CR LF per line");
        Expect(length == (lines.empty() ? 0 : static_cast<int>(lines.size()) - 2),
               "the text length counts the bytes of the lines text before its last CR LF");
        CheckPositions(lines, length);
        CheckStructure();
    }

    // Every byte position at a character boundary reads back as it was set; one inside a
    // two-byte character or a CR LF reads back as the boundary before it, one past the end as
    // the end.
    void CheckPositions(const std::string& lines, int length) {
        std::vector<int> boundaryAtOrBefore(static_cast<std::size_t>(length) + 1, 0);
        int boundary = 0;
        for (int i = 0; i < length;) {
            const bool pair =
                (lines[i] == '\r' && lines[i + 1] == '\n') || codepage::IsDBCSLeadByte(lines[i]);
            boundaryAtOrBefore[i] = boundary = i;
            if (pair) {
                Expect(i + 1 < length, "a two-byte cell ends inside the text");
                boundaryAtOrBefore[i + 1] = boundary;
            }
            i += pair ? 2 : 1;
        }
        boundaryAtOrBefore[length] = length;
        for (int position = 0; position <= length + 2; ++position) {
            field_->SetSelStart(position);
            const int expected = position >= length ? length : boundaryAtOrBefore[position];
            if (field_->SelStart() != expected || field_->SelLength() != 0) {
                Fail("SelStart " + std::to_string(position) + " reads back as " +
                     std::to_string(field_->SelStart()) + " (length " +
                     std::to_string(field_->SelLength()) + "), not " + std::to_string(expected));
            }
        }
    }

    // Pasted HTML leaves only text and text colours: no images, tables, lists, links, fonts or
    // line formats, and colours that are opaque.
    void CheckStructure() {
        const QTextDocument& document = *field_->document();
        Expect(document.rootFrame()->childFrames().isEmpty(), "the field holds no table or frame");
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            Expect(block.textList() == nullptr, "the field holds no list");
            Expect(block.blockFormat() == blockFormat_, "every line has the field's line format");
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                Expect(!format.isImageFormat(), "the field holds no image");
                Expect(WithoutForeground(format) == textFormat_,
                       "all text has the field's format apart from its colour");
                if (format.hasProperty(QTextFormat::ForegroundBrush)) {
                    const QBrush brush = format.foreground();
                    Expect(brush.style() == Qt::SolidPattern && brush.color().alpha() == 255,
                           "a text colour is a plain opaque colour");
                }
            }
        }
    }

    // Each pasted cell reads back in its colour, through the selection as the copy command
    // reads it: plain text in the colour typing at the paste point takes, each byte of a line
    // break in the break's colour.
    void CheckColors(int at, const std::vector<Cell>& inserted, TColor typing) {
        int position = at;
        for (const Cell& cell : inserted) {
            const int width = static_cast<int>(cell.bytes.size());
            const TColor expected = cell.color.value_or(typing);
            const bool lineBreak = cell.bytes == "\r\n";
            for (int byte = position; byte < position + (lineBreak ? width : 1); ++byte) {
                field_->SetSelStart(byte);
                field_->SetSelLength(lineBreak ? 1 : width);
                Expect(field_->SelStart() == position && field_->SelLength() == width,
                       "a cell's selection reads back as it was set");
                const TColor color = field_->SelAttributesColor();
                if (color != expected) {
                    Fail("the cell at " + std::to_string(byte) + " reads as colour " +
                         std::to_string(color) + ", not " + std::to_string(expected));
                }
            }
            position += width;
        }
        field_->SetSelLength(0);
    }

    QWidget window_;
    TRichEdit* field_ = nullptr;
    QTextCharFormat textFormat_;
    QTextBlockFormat blockFormat_;
};

Harness* harness = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt sees only the program's name: the fuzzer's own options are not Qt's.
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    new QApplication(qtArgc, qtArgv);
    TApplication::SetExceptionPresenter([](const QString& text) {
        Fail("an exception escaped an event handler: " + text.toStdString());
    });
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) {
        Watch().workingDirectory = cwd;
    }
    harness = new Harness;
    // Qt's font caches hold what fontconfig gives them; they are given back when the application
    // object goes, before LeakSanitizer looks at the process's memory at exit.
    std::atexit([] {
        delete harness;
        delete qApp;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    harness->Run(data, size);
    return 0;
}
