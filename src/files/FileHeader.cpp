/*
 * Turns a DataFileReader's state into the reasons that readers give, in the window's language, and
 * opens files whose first record is the tag and a kind. Reasons go into a FileReadFailure through
 * Because, so the first one set stands. A file of another kind is told to the user at once and
 * marked as told, with no reason.
 */
#include "files/FileHeader.h"

#include "platform/FileWriter.h"

namespace rer {

// Does nothing without a FileReadFailure or once a reason is set, so callers may pass each later
// consequence and only the first cause is kept.
void Because(FileReadFailure* why, const QString& reason) {
    if (why && why->reason.isEmpty()) why->reason = reason;
}

QString EmptyFileReason(const AppContext& ctx) {
    return ctx.pick(QStringLiteral("ファイルが空です"), QStringLiteral("the file is empty"));
}

QString CutShortReason(const AppContext& ctx) { return CutShortText(ctx.opt.LanguageNo); }

// The reader's own error wins; with none, an all-blank file is empty, and anything else that
// stopped inside a record is cut short.
QString StopReason(const AppContext& ctx, const DataFileReader& r) {
    const QString own = r.error(ctx.opt.LanguageNo);
    if (!own.isEmpty()) return own;
    return r.holdsNothing() ? EmptyFileReason(ctx) : CutShortReason(ctx);
}

QString EndReason(const AppContext& ctx, const DataFileReader& r) {
    const QString own = r.error(ctx.opt.LanguageNo);
    if (!own.isEmpty()) return own;
    if (r.holdsNothing()) return EmptyFileReason(ctx);
    return ctx.pick(QStringLiteral("ファイルが%1行目で終わっています"), QStringLiteral("the file ends after line %1"))
        .arg(r.lastLine());
}

namespace {

// A text as a message can show it: control characters by their code, a
// long text cut after its first 40 characters.
QString shown(const QString& text, bool cut) {
    QString out;
    // Example: a 45-character text with cut keeps 40 characters and gets "..." after them; a tab
    // becomes <09>, two upper-case hex digits.
    const qsizetype keep = cut && text.size() > 40 ? 40 : text.size();
    for (qsizetype i = 0; i < keep; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 || c == 0x7f)
            out += QStringLiteral("<%1>").arg(uint(c), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += text[i];
    }
    if (keep < text.size()) out += QStringLiteral("...");
    return out;
}

} // namespace

QString NoItemsReason(const AppContext& ctx, const DataFileReader& r, int line) {
    return ctx.pick(QStringLiteral("%1行目にカンマで区切られた項目がありません: %2"),
                    QStringLiteral("line %1 holds no comma-separated items: %2"))
        .arg(line)
        .arg(shown(r.lineText(line), true));
}

QString CellReason(const QString& name, const QString& text) {
    return name + QStringLiteral(" = ") + shown(text, false);
}

QString ListFileRefusal(const AppContext& ctx, const DataFileReader& r, const QString& path, const QString& failed,
                        const QString& missing) {
    return r.mayBeCut() ? FileFailureMessage(failed, path, r.error(ctx.opt.LanguageNo)) : missing;
}

void TellOtherKind(AppContext& ctx, const QString& refusal, const QString& path, FileReadFailure* why) {
    ctx.message(FileFailureMessage(refusal, path, QString()));
    if (why) why->told = true;
}

bool OpenTaggedFile(AppContext& ctx, DataFileReader& r, const QString& path, const QString& kind,
                    const QString& refusal, FileReadFailure* why) {
    // A file that cannot be read leaves the reader's error; an all-blank file has none, so
    // StopReason calls it empty.
    if (!r.open(path) || r.holdsNothing()) {
        Because(why, StopReason(ctx, r));
        return false;
    }
    QString tag, k;
    if (!r.nextText(tag)) {
        Because(why, StopReason(ctx, r));
        return false;
    }
    // A wrong tag or kind leaves why's reason empty and sets only told, so the caller sees false
    // with no reason.
    if (tag != QLatin1String("VO-D6")) {
        TellOtherKind(ctx, refusal, path, why);
        return false;
    }
    if (!r.nextText(k)) {
        Because(why, StopReason(ctx, r));
        return false;
    }
    if (k != kind) {
        TellOtherKind(ctx, refusal, path, why);
        return false;
    }
    return true;
}

} // namespace rer
