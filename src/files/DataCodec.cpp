#include "files/DataCodec.h"

#include "app/Language.h"
#include "files/Decimal.h"
#include "platform/FileWriter.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cerrno>
#include <cmath>
#include <limits>

namespace rer {

namespace {

// A control character, which no byte of a two-byte character can be: the
// decoder maps some of them elsewhere (1A to 1C, 1C to 7F, 7F to 1A), so
// they are taken apart from the text around them.
bool isControl(uint c) { return c < 0x20 || c == 0x7f; }

} // namespace

bool DecodeShiftJis(const QByteArray& bytes, QString& out) {
    QStringDecoder dec("Shift_JIS", QStringDecoder::Flag::Stateless);
    if (!dec.isValid()) return false;
    out.clear();
    out.reserve(bytes.size());
    qsizetype from = 0;
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        const bool end = i == bytes.size();
        if (!end && !isControl(uchar(bytes[i]))) continue;
        if (i > from) out += dec.decode(QByteArrayView(bytes).sliced(from, i - from));
        if (dec.hasError()) return false;
        if (!end) out += QChar(uchar(bytes[i]));
        from = i + 1;
    }
    return !out.contains(QChar::ReplacementCharacter);
}

bool EncodeShiftJis(const QString& text, QByteArray& out) {
    QStringEncoder enc("Shift_JIS", QStringEncoder::Flag::Stateless);
    if (!enc.isValid()) return false;
    out.clear();
    qsizetype from = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && !isControl(text[i].unicode())) continue;
        if (i > from) out += enc.encode(QStringView(text).sliced(from, i - from));
        if (enc.hasError()) return false;
        if (!end) out += char(text[i].unicode());
        from = i + 1;
    }
    // A character without a code comes out as a substitute: check the way back.
    QString back;
    return DecodeShiftJis(out, back) && back == text;
}

QString CutShortText(int languageNo) {
    return PickText(languageNo, QStringLiteral("ファイルが途中で切れています"), QStringLiteral("the file is cut short"));
}

QString MayBeCutText(int languageNo, int line) {
    return PickText(languageNo, QStringLiteral("ファイルが途中で切れている可能性があります（%1行目の終わりに改行がありません）"),
                    QStringLiteral("the file may be cut short: line %1 ends without a line end"))
        .arg(line);
}

// ---- Reader

bool DataFileReader::open(const QString& path) {
    text_.clear();
    rewind();
    marked_ = false;
    trouble_ = Trouble::None;
    detail_.clear();
    systemWhy_ = {};
    QFile f(path);
    const auto failed = [&] {
        trouble_ = Trouble::System;
        systemWhy_ = FileFailureReason(f, errno);
        return false;
    };
    errno = 0;
    if (!f.open(QIODevice::ReadOnly)) return failed();
    errno = 0;
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return failed();
    // The end-of-file mark ends the file; no byte of a character is 1A.
    const qsizetype mark = bytes.indexOf('\x1a');
    marked_ = mark >= 0;
    if (marked_) bytes.truncate(mark);
    if (!DecodeShiftJis(bytes, text_)) {
        // The first byte of a two-byte character, and nothing after it: the
        // file was cut inside the character.
        const uchar last = bytes.isEmpty() ? 0 : uchar(bytes.back());
        const bool lead = (last >= 0x81 && last <= 0x9f) || (last >= 0xe0 && last <= 0xfc);
        QString before;
        trouble_ = lead && DecodeShiftJis(bytes.chopped(1), before) ? Trouble::Cut : Trouble::NotShiftJis;
        text_.clear();
        return false;
    }
    return true;
}

QString DataFileReader::error(int languageNo) const {
    switch (trouble_) {
    case Trouble::None: break;
    case Trouble::System: return systemWhy_.text(languageNo);
    case Trouble::NotShiftJis:
        return PickText(languageNo, QStringLiteral("Shift-JISのテキストファイルではありません"),
                        QStringLiteral("not a Shift-JIS text file"));
    case Trouble::TooLarge:
        return PickText(languageNo, QStringLiteral("数値 %1 が大きすぎます"), QStringLiteral("the number %1 is too large"))
            .arg(detail_);
    case Trouble::Cut: return CutShortText(languageNo);
    case Trouble::MayBeCut: return MayBeCutText(languageNo, lastLine());
    }
    return QString();
}

namespace {
bool isSpace(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool isLineEnd(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }
} // namespace

bool DataFileReader::blankFrom(qsizetype p) const {
    for (; p < text_.size(); ++p)
        if (!isSpace(text_[p]) && !isLineEnd(text_[p])) return false;
    return true;
}

bool DataFileReader::holdsNothing() const { return blankFrom(0); }

bool DataFileReader::atEnd() const {
    // After a comma the record goes on.
    return !afterComma_ && blankFrom(pos_);
}

// The line of a place in the text: CR LF, a lone CR and a lone LF each end
// one.
int DataFileReader::lineAt(qsizetype p) const {
    int line = 1;
    for (qsizetype i = 0; i < p && i < text_.size(); ++i) {
        if (text_[i] == QLatin1Char('\n') ||
            (text_[i] == QLatin1Char('\r') && (i + 1 >= text_.size() || text_[i + 1] != QLatin1Char('\n'))))
            ++line;
    }
    return line;
}

int DataFileReader::lastLine() const {
    qsizetype end = text_.size();
    while (end > 0 && (isSpace(text_[end - 1]) || isLineEnd(text_[end - 1]))) --end;
    return end == 0 ? 0 : lineAt(end - 1);
}

std::optional<int> DataFileReader::lineWithoutItems() const {
    if (!lone_) return std::nullopt;
    return lineAt(*lone_);
}

QString DataFileReader::lineText(int line) const {
    qsizetype from = 0;
    for (int l = 1; l < line && from < text_.size(); ++l) {
        while (from < text_.size() && !isLineEnd(text_[from])) ++from;
        if (from < text_.size() && text_[from] == QLatin1Char('\r')) ++from;
        if (from < text_.size() && text_[from] == QLatin1Char('\n')) ++from;
    }
    qsizetype to = from;
    while (to < text_.size() && !isLineEnd(text_[to])) ++to;
    return text_.mid(from, to - from);
}

// Takes the line end at pos_, if any: CR LF, CR or LF.
void DataFileReader::skipLineEnd() {
    if (pos_ < text_.size() && text_[pos_] == QLatin1Char('\r')) ++pos_;
    if (pos_ < text_.size() && text_[pos_] == QLatin1Char('\n')) ++pos_;
}

std::optional<Value> DataFileReader::next() {
    const qsizetype n = text_.size();
    lone_.reset();
    while (pos_ < n && isSpace(text_[pos_])) ++pos_;
    // An item after a line end begins its line.
    const bool firstOfLine = !afterComma_;
    if (afterComma_) {
        afterComma_ = false;
        // A comma as the last character: the file ends inside the record.
        if (pos_ >= n) {
            trouble_ = Trouble::Cut;
            return std::nullopt;
        }
        // A comma at the end of a record leaves an empty last item.
        if (isLineEnd(text_[pos_])) {
            skipLineEnd();
            return Value();
        }
    } else {
        // Blank lines and blanks after the last record end the file.
        if (blankFrom(pos_)) return std::nullopt;
        // An empty line is a record of one empty item, as the writer writes it.
        if (isLineEnd(text_[pos_])) {
            skipLineEnd();
            return Value();
        }
    }

    const qsizetype start = pos_;
    Value v;
    bool tooLarge = false;
    bool written = true; // an item as the files are written
    const bool quoted = text_[pos_] == QLatin1Char('"');
    if (quoted) {
        const qsizetype from = pos_ + 1;
        const qsizetype end = text_.indexOf(QLatin1Char('"'), from);
        if (end < 0) {
            // The file ends inside the item.
            trouble_ = Trouble::Cut;
            pos_ = n;
            return std::nullopt;
        }
        v = Value::text(text_.mid(from, end - from));
        pos_ = end + 1;
        // Anything up to the separator belongs to nothing.
        while (pos_ < n && text_[pos_] != QLatin1Char(',') && !isLineEnd(text_[pos_])) {
            if (!isSpace(text_[pos_])) written = false;
            ++pos_;
        }
    } else {
        while (pos_ < n && text_[pos_] != QLatin1Char(',') && !isLineEnd(text_[pos_])) ++pos_;
        const QString raw = text_.mid(start, pos_ - start).trimmed();
        const bool whole = StrictNumber(raw).has_value();
        written = raw.isEmpty() || whole;
        if (raw.isEmpty()) {
            v = Value();
        } else if (wholeNumbers_ ? whole : HasLeadingNumber(raw)) {
            const double d = LeadingNumber(raw);
            tooLarge = !std::isfinite(d);
            if (tooLarge) {
                trouble_ = Trouble::TooLarge;
                detail_ = raw;
            }
            v = Value::number(d);
        } else {
            v = Value::text(raw);
        }
    }
    // The item ends the file without a line end: it is whole where it
    // visibly ends, at its closing quote, or where the end-of-file mark
    // shows that the file was meant to end.
    if (pos_ >= n && !marked_ && !tooLarge && !(quoted && written)) {
        trouble_ = Trouble::MayBeCut;
        return std::nullopt;
    }
    if (pos_ < n && text_[pos_] == QLatin1Char(',')) {
        ++pos_;
        afterComma_ = true;
    } else {
        if (firstOfLine && !written) lone_ = start;
        skipLineEnd();
    }
    // A bare number that does not fit is no item: the read fails there.
    if (tooLarge) return std::nullopt;
    return v;
}

bool DataFileReader::nextText(QString& out) {
    const auto v = next();
    if (!v) return false;
    out = v->toText();
    return true;
}

bool DataFileReader::nextNumber(double& out) {
    const auto v = next();
    if (!v || v->isText()) return false;
    out = v->toNumber();
    return true;
}

bool DataFileReader::nextInt16(int16_t& out) {
    double d = 0;
    if (!nextNumber(d)) return false;
    const double r = RoundDecimal(d, 0, HalfRule::ToEven);
    if (r < std::numeric_limits<int16_t>::min() || r > std::numeric_limits<int16_t>::max()) return false;
    out = static_cast<int16_t>(r);
    return true;
}

bool DataFileReader::nextInt32(int32_t& out) {
    double d = 0;
    if (!nextNumber(d)) return false;
    const double r = RoundDecimal(d, 0, HalfRule::ToEven);
    if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(r);
    return true;
}

// ---- Writer

void DataFileWriter::separator() {
    if (!lineStart_) out_ += QLatin1Char(',');
    lineStart_ = false;
}

QString FiledText(const QString& t) {
    QString filed = t;
    filed.replace(QLatin1Char('"'), QLatin1Char('\''));
    return filed;
}

void DataFileWriter::text(const QString& t) {
    separator();
    const QString item = FiledText(t);
    QByteArray encoded;
    if (item.contains(QLatin1Char('\r')) || item.contains(QLatin1Char('\n')))
        refuse("テキスト「%1」には改行が含まれています。改行はファイルに保存できません。",
               "The text \"%1\" holds a line break, which the file cannot hold.", t);
    else if (item.contains(kEndOfFileMark))
        // The reader would take it as the end of the file.
        refuse("テキスト「%1」にはファイルの終わりの印（Ctrl-Z）が含まれています。",
               "The text \"%1\" holds the end-of-file mark (Ctrl-Z), which the file cannot hold.",
               QString(t).replace(kEndOfFileMark, QStringLiteral("<1A>")));
    else if (!EncodeShiftJis(item, encoded))
        refuse("テキスト「%1」にはファイルに保存できない文字が含まれています。",
               "The text \"%1\" holds characters that cannot be written in Shift-JIS.", t);
    out_ += QLatin1Char('"') + item + QLatin1Char('"');
}

void DataFileWriter::number(double v) {
    separator();
    // An infinity or NaN has no text that reads back as itself.
    if (!std::isfinite(v))
        refuse("ファイルに書けない大きさの数値（%1）があります。", "A number too large for the file (%1) cannot be written.",
               ShortestText(v));
    out_ += ShortestText(v);
}

void DataFileWriter::integer(long long v) {
    separator();
    out_ += QString::number(v);
}

void DataFileWriter::value(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Empty: empty(); break;
    case Value::Kind::Number: number(v.toNumber()); break;
    case Value::Kind::Text: text(v.toText()); break;
    }
}

void DataFileWriter::empty() {
    separator();
}

void DataFileWriter::endRecord() {
    out_ += QStringLiteral("\r\n");
    lineStart_ = true;
}

bool DataFileWriter::commit(const QString& path) {
    if (!error_.isEmpty()) return false;
    QByteArray bytes;
    if (!EncodeShiftJis(out_, bytes)) {
        refuse("データにはファイルに保存できない文字が含まれています。",
               "The data hold characters that cannot be written in Shift-JIS.", QString());
        return false;
    }
    const WriteFailure why = WriteWholeFile(path, bytes);
    error_ = why.text(languageNo_);
    return !why.failed();
}

void DataFileWriter::refuse(const char* jp, const char* en, const QString& arg) {
    if (!error_.isEmpty()) return;
    const WriteFailure why{QString::fromUtf8(jp), QString::fromUtf8(en)};
    error_ = arg.isNull() ? why.text(languageNo_) : why.text(languageNo_).arg(arg);
}

} // namespace rer
