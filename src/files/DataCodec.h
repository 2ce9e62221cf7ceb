#pragma once
#include "files/Value.h"
#include "platform/FileWriter.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace rer {

// The program's data files: records of comma-separated items, one record per
// line ended by CR LF; text items in double quotes, numbers bare with "." as
// the decimal point, an empty value as nothing. Files are Shift-JIS.
//
// Reading is item by item, as the files were written: items end at a comma
// or a line end outside quotes, so an empty line is a record of one empty
// item. The file ends where its items end: blank lines and blanks after the
// last record, and what follows an end-of-file mark (Ctrl-Z, byte 1A), are
// no items. A last record without its line end is whole only where it
// visibly ends: in a text whose closing quote is there, or with the mark
// after it; a bare item there (a number: "40" cut to "4" looks whole) may
// be cut. Reading past the last item fails, and so does a bare number too
// large for a double ("1e999"), a file that ends inside a quoted item or
// after a comma (cut inside a record) and one that may be cut: next()
// gives nothing for them, with error().
class DataFileReader {
public:
    // Reads and decodes the file up to its end-of-file mark, if any. False
    // (with error()) when the file cannot be read, is not valid Shift-JIS
    // or ends inside a character.
    bool open(const QString& path);
    // Starts again at the first item.
    void rewind() { pos_ = 0; afterComma_ = false; lone_ = {}; }
    // A bare item is a number only when it is one as a whole, with blanks
    // around it and none inside; otherwise ("12abc", "1 2") its text. Off:
    // a bare item with a leading number is that number.
    void setWholeNumbers(bool on) { wholeNumbers_ = on; }
    // No item is left: what remains is blank lines and blanks.
    bool atEnd() const;
    // The file holds nothing but blanks and line ends.
    bool holdsNothing() const;
    // The number of the last line that holds anything.
    int lastLine() const;
    // The line of the last item read when that item stood alone on its
    // line and is no item as the files are written (a text in quotes with
    // nothing after them, a number, nothing): a line whose items are not
    // separated by commas, as 1;"5";"3" or KZ;NEW.
    std::optional<int> lineWithoutItems() const;
    // The text of a line (1 the first), without its line end.
    QString lineText(int line) const;

    // The next item; nothing when the file has no more items.
    std::optional<Value> next();
    // Typed reads: false when there is no item or it does not fit.
    bool nextText(QString& out);           // any item, as text
    bool nextNumber(double& out);          // a bare number (or empty = 0)
    bool nextInt16(int16_t& out);          // a whole number in 16 bits (halves to even)
    bool nextInt32(int32_t& out);

    // Why the file could not be opened or the last item could not be read,
    // in the language (1 Japanese, otherwise English): the system's words
    // when the file could not be read, the program's own otherwise; empty
    // when nothing failed.
    QString error(int languageNo) const;
    // The last item was refused because the file ends in it without a line
    // end: the file is there and whole up to it, but may be cut short.
    bool mayBeCut() const { return trouble_ == Trouble::MayBeCut; }

private:
    void skipLineEnd();
    bool blankFrom(qsizetype p) const;
    int lineAt(qsizetype p) const;

    enum class Trouble { None, System, NotShiftJis, TooLarge, Cut, MayBeCut };
    QString text_;
    bool marked_ = false; // the file ends in an end-of-file mark
    qsizetype pos_ = 0;
    bool afterComma_ = false; // the last item ended at a comma
    // Where the last item began, when it stood alone on its line and is
    // no item as the files are written.
    std::optional<qsizetype> lone_;
    bool wholeNumbers_ = false;
    Trouble trouble_ = Trouble::None;
    QString detail_;        // the number that is too large
    WriteFailure systemWhy_; // why the system could not open or read the file
};

// A text as a data file holds it between its double quotes: a double quote,
// which would end the item early when the file is read back, is an
// apostrophe.
QString FiledText(const QString& t);

// Builds a data file in memory and replaces the target only when the whole
// file has been written. Its reasons are in the program's language
// (LanguageNo: 1 Japanese, otherwise English).
class DataFileWriter {
public:
    explicit DataFileWriter(int languageNo) : languageNo_(languageNo) {}

    void text(const QString& t);
    void number(double v);
    void integer(long long v);
    void value(const Value& v);
    void empty();
    void endRecord();

    // Writes the file. False (with error()) when a text cannot be held by
    // Shift-JIS or by the file format, when a number is an infinity or NaN
    // (no text reads back as it), or when the file cannot be written; the
    // former file then stays as it was, or, when the file was being
    // written in place, in the copy that the error names.
    bool commit(const QString& path);
    QString error() const { return error_; }
    // The file's text so far.
    const QString& content() const { return out_; }

private:
    void separator();
    // Keeps the first reason the file cannot be written.
    void refuse(const char* jp, const char* en, const QString& arg);
    int languageNo_;
    QString out_;
    bool lineStart_ = true;
    QString error_;
};

// The end-of-file mark of the data files (Ctrl-Z): no record holds it.
inline constexpr QChar kEndOfFileMark{0x1a};

// Shift-JIS text: decode (false on bytes that are not Shift-JIS) and encode
// (false when a character has no Shift-JIS code). A control character
// (below 20, 7F) is its own byte both ways.
bool DecodeShiftJis(const QByteArray& bytes, QString& out);
bool EncodeShiftJis(const QString& text, QByteArray& out);

// "the file is cut short", in the language (1 Japanese, otherwise English).
QString CutShortText(int languageNo);
// "the file may be cut short: line 42 ends without a line end", in the
// language.
QString MayBeCutText(int languageNo, int line);

} // namespace rer
