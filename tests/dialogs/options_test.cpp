// The options dialog's logic: load, field checks, what OK applies and
// stores, the display-unit change with its table conversion, the language
// and controller flags, the key filters and the main window's notices.

#include "dialogs/Options.h"
#include "files/PosiFile.h"
#include "link/ControllerLink.h"
#include "mainwin/PositionEditor.h"
#include "mainwin/PositionCommands.h"
#include "testsupport/GridTestContext.h"
#include "testsupport/NumericLocale.h"
#include "testsupport/LinkFixture.h"

#include <gtest/gtest.h>

using namespace rer;
using rer::test::GridTestContext;

namespace {

// Builds a QString from UTF-8 so the Japanese expected texts below compare exactly as typed.
QString S(const char* s) { return QString::fromUtf8(s); }

// The dialog as it opens.
struct Opened {
    // Loading fills the form from the context and writes the port number in force into oldPortNo,
    // which OK receives back together with the form.
    explicit Opened(GridTestContext& t) : t(t) { form = LoadOptionsForm(t.ctx, oldPortNo); }
    // Uses the form and oldPortNo from this object's own load; a fresh Opened is needed to see
    // what a new opening of the dialog would show.
    OptionsOk ok() { return ApplyOptions(t.ctx, form, oldPortNo); }
    GridTestContext& t;
    OptionsForm form;
    int16_t oldPortNo = 0;
};

} // namespace

TEST(OptionsLoad, ControlsFollowTheSharedValues) {
    // The arguments give controller type 2, language 1 and millimetre display, as the expectations
    // below show: optHyojiKirikae 1, optLanguege 0 and optCT 1.
    GridTestContext t(2, 1, true);
    t.ctx.opt.PortNo = 3;
    t.ctx.opt.PortOccupy = true;
    t.ctx.opt.MmRoundUp = false;
    t.ctx.opt.MoveTimeout = 7.5f;
    Opened d(t);
    EXPECT_EQ(d.form.txtPortNo, S("3"));
    EXPECT_EQ(d.oldPortNo, 3);
    EXPECT_TRUE(d.form.chkPortOccupy);
    // MmRoundUp false loads as choice 1, and the OK cases store choice 1 back as MmRoundUp false,
    // so the mapping holds both ways.
    EXPECT_EQ(d.form.optSutiSyori, 1);
    EXPECT_EQ(d.form.optHyojiKirikae, 1);
    EXPECT_EQ(d.form.optLanguege, 0);
    EXPECT_TRUE(d.form.japaneseEnabled);
    EXPECT_EQ(d.form.optCT, 1);
    EXPECT_EQ(d.form.txtMoveTimeout, S("7.5"));
    // Teaching values as the settings hold them (empty store: defaults).
    EXPECT_EQ(d.form.txtJogVel, S("20"));
    // Acceleration choices are one less than the stored values: a stored 2 loads as 1 and a stored
    // 1 as 0, as the next test shows.
    EXPECT_EQ(d.form.optJogAcc, 2);
    EXPECT_EQ(d.form.optJogAcc2, 1);
    EXPECT_TRUE(t.msg.shown.empty());
}

TEST(OptionsLoad, PortOutsideItsRangeShowsTheSavedPort) {
    GridTestContext t;
    // The port in force, 0, is outside the accepted range, so the box shows the stored 7;
    // oldPortNo still records the 0 in force.
    t.set(S("PortNo"), S("7"));
    t.ctx.opt.PortNo = 0;
    Opened d(t);
    EXPECT_EQ(d.form.txtPortNo, S("7"));
    EXPECT_EQ(d.oldPortNo, 0);
}

TEST(OptionsLoad, TeachingValuesAreReloadedFromTheSettings) {
    GridTestContext t;
    t.set(S("VelOf100Pls"), S("33"));
    t.set(S("AccOf100Pls"), S("2"));
    t.set(S("AccOf100Pls2"), S("1"));
    t.ctx.teach.VelOf100Pls = 50; // changed in memory only
    Opened d(t);
    EXPECT_EQ(d.form.txtJogVel, S("33"));
    EXPECT_EQ(d.form.optJogAcc, 1);
    EXPECT_EQ(d.form.optJogAcc2, 0);
    // Loading also copies the reloaded speed into every teaching speed in memory, so the 50 set
    // above is lost and VelOf1Pls reads 33.
    EXPECT_EQ(t.ctx.teach.VelOf1Pls, 33);

    t.set(S("VelOf100Pls"), S("61")); // out of range loads as the default
    Opened again(t);
    EXPECT_EQ(again.form.txtJogVel, S("20"));
}

TEST(OptionsLoad, Language) {
    struct Case {
        int16_t languageNo;
        bool notJapan;
        const char* saved;
        int opt;
        bool japaneseEnabled;
        int16_t languageAfter;
    };
    // Each row gives the language in force, whether the run is outside Japan and the stored
    // language; option 0 stands for language 1 and option 1 for language 2.
    const Case cases[] = {
        {1, false, nullptr, 0, true, 1},
        {2, false, nullptr, 1, true, 2},
        {1, true, nullptr, 1, false, 1},   // outside Japan: English, Japanese locked
        {0, false, "2", 1, true, 2},       // neither 1 nor 2: the saved language
        {0, false, nullptr, 0, true, 1},   // ... default 1
    };
    for (const Case& c : cases) {
        GridTestContext t;
        t.ctx.opt.LanguageNo = c.languageNo;
        t.ctx.opt.NotJapan = c.notJapan;
        // With nothing stored the settings default applies, which the last row shows is 1.
        if (c.saved) t.set(S("Language"), S(c.saved));
        Opened d(t);
        SCOPED_TRACE(c.languageNo);
        EXPECT_EQ(d.form.optLanguege, c.opt);
        EXPECT_EQ(d.form.japaneseEnabled, c.japaneseEnabled);
        // A language number in force that is neither 1 nor 2 is replaced during the load by the
        // stored or default one.
        EXPECT_EQ(t.ctx.opt.LanguageNo, c.languageAfter);
    }
}

TEST(OptionsChecks, RangesAndMessages) {
    struct Case {
        const char* text;
        int vel;      // JogVelCheck
        int timeout;  // MoveTimeoutCheck
    };
    // The speed accepts 1 to 60 and the time-out 1 to 999; empty text, 0 and non-numbers fail both
    // checks.
    const Case cases[] = {{"", 1, 1},  {"0", 1, 1},   {"1", 0, 0},    {"60", 0, 0},
                          {"61", 1, 0}, {"999", 1, 0}, {"1000", 1, 1}, {"abc", 1, 1}};
    for (const Case& c : cases) {
        GridTestContext t;
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JogVelCheck(t.ctx, S(c.text)), c.vel);
        EXPECT_EQ(MoveTimeoutCheck(t.ctx, S(c.text)), c.timeout);
        // Each failing check shows exactly one message, so the count is the number of failures.
        EXPECT_EQ(t.msg.shown.size(), size_t(c.vel + c.timeout));
    }
    // Language 2 gives the English texts and language 1 the Japanese ones; both checks use a plain
    // OK box with no icon.
    GridTestContext en(1, 2), jp(1, 1);
    JogVelCheck(en.ctx, S("0"));
    MoveTimeoutCheck(en.ctx, S("0"));
    JogVelCheck(jp.ctx, S("0"));
    MoveTimeoutCheck(jp.ctx, S("0"));
    ASSERT_EQ(en.msg.shown.size(), size_t(2));
    EXPECT_EQ(en.msg.shown[0].text, S("The value at the VEL is invalid."));
    EXPECT_EQ(en.msg.shown[1].text, S("The value at the Communication Timeout is invalid."));
    EXPECT_EQ(en.msg.shown[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(en.msg.shown[0].icon, MsgIcon::None);
    EXPECT_EQ(en.msg.shown[0].title, S("RER6O250"));
    EXPECT_EQ(jp.msg.shown[0].text, S("速度の値が不正です｡"));
    EXPECT_EQ(jp.msg.shown[1].text, S("通信ﾀｲﾑｱｳﾄの値が不正です｡"));
}

// Starts from port 1 in memory, so choosing 2 is a real change, and then changes every other
// field.
TEST(OptionsOk, AppliesAndStoresEveryChoice) {
    GridTestContext t;
    t.ctx.opt.PortNo = 1;
    Opened d(t);
    d.form.txtPortNo = S("2");
    d.form.chkPortOccupy = true;
    d.form.optSutiSyori = 1;
    d.form.txtMoveTimeout = S("120");
    d.form.txtJogVel = S("33");
    d.form.optJogAcc = 1;
    d.form.optJogAcc2 = 0;
    ASSERT_EQ(d.ok(), OptionsOk::Applied);
    EXPECT_TRUE(t.msg.shown.empty());

    const ProgramOptions& o = t.ctx.opt;
    EXPECT_EQ(o.PortNo, 2);
    EXPECT_TRUE(o.PortOccupy);
    EXPECT_FALSE(o.MmRoundUp);
    EXPECT_FLOAT_EQ(o.MoveTimeout, 120.0f);
    EXPECT_FALSE(o.LanguageChanged);
    EXPECT_FALSE(o.CtTypeChanged);
    const TeachSettings& te = t.ctx.teach;
    // One speed and one pair of accelerations fill all three step sizes: 33 goes to the 100, 10
    // and 1 pulse entries alike, and choices 1 and 0 are stored as 2 and 1.
    EXPECT_EQ(te.VelOf100Pls, 33);
    EXPECT_EQ(te.VelOf10Pls, 33);
    EXPECT_EQ(te.VelOf1Pls, 33);
    EXPECT_EQ(te.AccOf100Pls, 2);
    EXPECT_EQ(te.AccOf10Pls, 2);
    EXPECT_EQ(te.AccOf1Pls, 2);
    EXPECT_EQ(te.AccOf100Pls2, 1);
    EXPECT_EQ(te.AccOf10Pls2, 1);
    EXPECT_EQ(te.AccOf1Pls2, 1);

    // Only these keys are written to the settings by OK itself.
    EXPECT_EQ(t.get(S("PortOccupy")), S("1"));
    EXPECT_EQ(t.get(S("MmRoundUp")), S("0"));
    EXPECT_EQ(t.get(S("VelOf100Pls")), S("33"));
    EXPECT_EQ(t.get(S("AccOf100Pls")), S("2"));
    EXPECT_EQ(t.get(S("AccOf100Pls2")), S("1"));
    // Kept for the run only, or stored by the main window when it closes.
    for (const char* k : {"PortNo", "MoveTimeout", "Language", "Controller", "DispMmUnit"})
        EXPECT_EQ(t.get(S(k)), S("<absent>")) << k;
}

TEST(OptionsOk, AFailedCheckAppliesNothing) {
    struct Case {
        const char* vel;
        const char* timeout;
        OptionsOk result;
        const char* message;
    };
    // The third row has both boxes wrong: the speed is checked first, the time-out check does not
    // run, and a single message appears.
    const Case cases[] = {
        {"0", "60", OptionsOk::JogVelInvalid, "The value at the VEL is invalid."},
        {"20", "0", OptionsOk::MoveTimeoutInvalid, "The value at the Communication Timeout is invalid."},
        {"99", "1000", OptionsOk::JogVelInvalid, "The value at the VEL is invalid."}, // first check only
    };
    for (const Case& c : cases) {
        GridTestContext t;
        Opened d(t);
        const int saves = t.store.saveCount;
        d.form.txtPortNo = S("4");
        d.form.chkPortOccupy = true;
        // The other changes, a unit change among them, sit in the form to show that one failed
        // check drops all of them.
        d.form.optHyojiKirikae = 1; // a unit change as well
        d.form.optLanguege = 0;
        d.form.txtJogVel = S(c.vel);
        d.form.txtMoveTimeout = S(c.timeout);
        EXPECT_EQ(d.ok(), c.result);
        ASSERT_EQ(t.msg.shown.size(), size_t(1));
        EXPECT_EQ(t.msg.lastText(), S(c.message));
        // Nothing is stored: the save counter is as it was after loading.
        EXPECT_EQ(t.store.saveCount, saves);
        // The port stays 1 instead of taking the typed 4.
        EXPECT_EQ(t.ctx.opt.PortNo, 1);
        EXPECT_FALSE(t.ctx.opt.PortOccupy);
        EXPECT_FALSE(t.ctx.opt.DispMmUnit);
        EXPECT_FALSE(t.ctx.opt.LanguageChanged);
    }
}

TEST(OptionsOk, MoveTimeoutBelowFiveBecomesFive) {
    // Valid time-outs from 1 to 4 are raised to 5; 5 and above pass unchanged up to 999.
    const std::pair<const char*, float> cases[] = {{"1", 5}, {"3", 5}, {"4", 5}, {"5", 5}, {"6", 6}, {"999", 999}};
    for (const auto& [text, expected] : cases) {
        GridTestContext t;
        Opened d(t);
        d.form.txtMoveTimeout = S(text);
        ASSERT_EQ(d.ok(), OptionsOk::Applied);
        EXPECT_FLOAT_EQ(t.ctx.opt.MoveTimeout, expected) << text;
    }
}

// The box shows a time-out with a fraction with "." and OK takes it back
// whole, also under a locale whose decimal mark is a comma.
TEST(OptionsOk, AMoveTimeoutWithAFractionIsKeptUnderACommaLocale) {
    // "C" has a point as decimal mark; the comma locale shows that neither the shown text nor the
    // parsed value depends on the process locale.
    for (const char* locale : {"C", test::kCommaLocale}) {
        test::ScopedLocale in(locale);
        // Without the comma locale installed the case stops here instead of passing in "C" alone.
        ASSERT_TRUE(in.ok()) << locale << ": " << test::kLocaleMissing;
        GridTestContext t;
        t.ctx.opt.MoveTimeout = 7.5f;
        Opened d(t);
        EXPECT_EQ(d.form.txtMoveTimeout, S("7.5")) << locale;
        ASSERT_EQ(d.ok(), OptionsOk::Applied);
        // Exact equality works because 7.5 is exactly representable, so any loss in the text round
        // trip would show.
        EXPECT_EQ(t.ctx.opt.MoveTimeout, 7.5f) << locale;
        EXPECT_TRUE(t.msg.shown.empty()) << locale;
    }
}

TEST(OptionsOk, PortNumber) {
    struct Case {
        const char* text;
        const char* saved;
        int16_t expected;
    };
    // Empty text takes the stored port, or 1 when none is stored; 0 and 12 are refused and fall
    // back to the stored value, while 7 and 9 are taken as typed.
    const Case cases[] = {{"7", nullptr, 7}, {"9", nullptr, 9}, {"", nullptr, 1},
                          {"", "4", 4},      {"0", "6", 6},    {"12", "5", 5}};
    for (const Case& c : cases) {
        GridTestContext t;
        if (c.saved) t.set(S("PortNo"), S(c.saved));
        Opened d(t);
        d.form.txtPortNo = S(c.text);
        // A refused port number is no error: OK still applies and shows nothing.
        ASSERT_EQ(d.ok(), OptionsOk::Applied);
        EXPECT_EQ(t.ctx.opt.PortNo, c.expected) << c.text;
        EXPECT_TRUE(t.msg.shown.empty());
    }
}

TEST(OptionsOk, ANewPortNumberClosesAnOpenPort) {
    // LinkWorld joins the controller link to a simulated port and the display, so OK's effect on
    // an open port can be watched.
    test::LinkWorld w;
    w.ctx.opt.PortNo = 1;
    w.ctx.opt.PortOccupy = true;
    // A 0 from PortCheckOpen goes with the port being open and the lamp lit, as the next two
    // asserts confirm.
    ASSERT_EQ(w.link->PortCheckOpen(), 0);
    ASSERT_TRUE(w.port->isOpen());
    ASSERT_TRUE(w.display.portLamp);

    int16_t old = 0;
    OptionsForm f = LoadOptionsForm(w.ctx, old);
    f.chkPortOccupy = true;
    // old comes from this load and equals the port in force, so choosing the same port leaves it
    // open.
    ASSERT_EQ(ApplyOptions(w.ctx, f, old), OptionsOk::Applied); // same port: stays open
    EXPECT_TRUE(w.port->isOpen());

    f = LoadOptionsForm(w.ctx, old);
    f.txtPortNo = S("2");
    // A different port closes the open one and puts the lamp out, but OK opens nothing itself.
    ASSERT_EQ(ApplyOptions(w.ctx, f, old), OptionsOk::Applied);
    EXPECT_FALSE(w.port->isOpen());
    EXPECT_FALSE(w.display.portLamp);
    // The next job opens the new port.
    EXPECT_EQ(w.link->PortCheckOpen(), 0);
    EXPECT_EQ(w.simPort().lastPortNo, 2);

    // A change while the port is closed closes nothing.
    w.link->PortClose();
    // Counting opens shows OK leaves a closed port alone, yet still takes the new number.
    const int opens = w.simPort().opens;
    f = LoadOptionsForm(w.ctx, old);
    f.txtPortNo = S("3");
    ASSERT_EQ(ApplyOptions(w.ctx, f, old), OptionsOk::Applied);
    EXPECT_EQ(w.simPort().opens, opens);
    EXPECT_EQ(w.ctx.opt.PortNo, 3);
}

TEST(OptionsOk, LanguageAndControllerFlags) {
    struct Case {
        int16_t languageNo, ctType;
        int optLanguege, optCT;
        bool languageChanged, ctTypeChanged;
    };
    // Options are 0-based against 1-based numbers: option 0 is language 1 and controller 1. A flag
    // is set when the choice differs from the number in force; language 2 with option 0, for
    // example, sets LanguageChanged.
    const Case cases[] = {
        {1, 1, 0, 0, false, false}, {1, 1, 1, 1, true, true},   {2, 2, 1, 1, false, false},
        {2, 2, 0, 0, true, true},   {1, 2, 0, 0, false, true},  {2, 1, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        // The constructor takes the controller type first, then the language.
        GridTestContext t(c.ctType, c.languageNo);
        Opened d(t);
        d.form.optLanguege = c.optLanguege;
        d.form.optCT = c.optCT;
        ASSERT_EQ(d.ok(), OptionsOk::Applied);
        // Traces all four inputs so a failing row can be told apart.
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(c.languageNo).arg(c.ctType).arg(c.optLanguege).arg(c.optCT).toStdString());
        EXPECT_EQ(t.ctx.opt.LanguageChanged, c.languageChanged);
        EXPECT_EQ(t.ctx.opt.CtTypeChanged, c.ctTypeChanged);
        // The language and product of the run never change.
        EXPECT_EQ(t.ctx.opt.LanguageNo, c.languageNo);
        EXPECT_EQ(t.ctx.opt.CtType, c.ctType);
    }
}

// The flags are worked out again on each OK from the choice against the value in force, so a
// second OK with the original choices clears them.
TEST(OptionsOk, ChoosingBackTheLanguageInForceClearsTheFlags) {
    GridTestContext t(1, 1);
    {
        Opened d(t);
        d.form.optLanguege = 1;
        d.form.optCT = 1;
        ASSERT_EQ(d.ok(), OptionsOk::Applied);
        EXPECT_TRUE(t.ctx.opt.LanguageChanged);
        EXPECT_TRUE(t.ctx.opt.CtTypeChanged);
    }
    {   // The next opening shows the language and product in force.
        Opened d(t);
        // The load shows the values in force, not the choices made at the first OK.
        EXPECT_EQ(d.form.optLanguege, 0);
        EXPECT_EQ(d.form.optCT, 0);
        ASSERT_EQ(d.ok(), OptionsOk::Applied);
        EXPECT_FALSE(t.ctx.opt.LanguageChanged);
        EXPECT_FALSE(t.ctx.opt.CtTypeChanged);
    }
}

TEST(OptionsOk, AnUnknownLanguageNumberCountsAsEnglish) {
    // A language number in force that is neither 1 nor 2 runs in English; OK
    // without a change must not turn the next start Japanese.
    GridTestContext t;
    t.set(S("Language"), S("2"));
    t.ctx.opt.LanguageNo = 3;
    Opened d(t);
    // Language 3 shows as option 1, the English choice, though a 2 is stored, so OK with that
    // choice matches what runs.
    EXPECT_EQ(d.form.optLanguege, 1);
    ASSERT_EQ(d.ok(), OptionsOk::Applied);
    EXPECT_FALSE(t.ctx.opt.LanguageChanged);

    // A stored language outside 1 and 2 is the default, Japanese.
    GridTestContext j;
    j.set(S("Language"), S("3"));
    j.ctx.opt.LanguageNo = 0;
    Opened dj(j);
    EXPECT_EQ(dj.form.optLanguege, 0);
    // The load replaces the 0 in force with the default 1.
    EXPECT_EQ(j.ctx.opt.LanguageNo, 1);
}

// ---- Display unit

namespace {

// A two-axis or one-axis grid with positions typed in pulses.
void typePositions(GridTestContext& t, Product p) {
    // The grid is set up for the product before texts are typed; row 3 carries non-position text
    // in column 1 and in the last column, so the unit change can be seen to leave such cells
    // alone.
    SetUpPositionGrid(t.ctx, p);
    PositionGrid& g = t.ctx.grid.of(p);
    g.setText(1, 4, S("    667"));
    g.setText(2, 4, S("   6667"));
    g.setText(3, 1, S("9"));
    g.setText(3, LastColumn(p), S("end"));
    // Column 8 is filled for the two-axis grid only.
    if (p == Product::TwoAxis) g.setText(1, 8, S("      1"));
}

} // namespace

TEST(OptionsUnit, PulsesToMmAndBackTwoAxis) {
    // Controller type 1, language 2, pulse display.
    GridTestContext t(1, 2, false);
    typePositions(t, Product::TwoAxis);
    // A unit change empties the clipboard; TheUnitInForceConvertsNothing shows it kept when the
    // unit stays.
    t.clipboard.setText(S("1\t5\t3"));
    Opened d(t);
    d.form.optHyojiKirikae = 1;
    ASSERT_EQ(d.ok(), OptionsOk::Applied);
    EXPECT_TRUE(t.msg.shown.empty());
    EXPECT_TRUE(t.ctx.opt.DispMmUnit);
    EXPECT_EQ(t.get(S("DispMmUnit")), S("1"));
    // OK sets the range to 1 to 399; AnInvalidGridKeepsTheUnit shows it is set even when the unit
    // stays.
    EXPECT_EQ(t.ctx.pos.PosiRangeStart, 1);
    EXPECT_EQ(t.ctx.pos.PosiRangeEnd, 399);
    EXPECT_TRUE(t.clipboard.text().isEmpty());

    const PositionGrid& g = t.ctx.grid.flgdData;
    // 667 pulses show as 10.005, 6667 as 100.005 and 1 as 0.015: 0.015 mm a pulse with this
    // context's settings, printed with three decimals in seven characters.
    EXPECT_EQ(g.text(1, 4), S(" 10.005"));
    EXPECT_EQ(g.text(2, 4), S("100.005"));
    EXPECT_EQ(g.text(1, 8), S("  0.015"));
    // Row 4 was never typed, yet it shows 0.000, since an empty cell counts as zero.
    EXPECT_EQ(g.text(4, 4), S("  0.000"));
    EXPECT_EQ(g.text(3, 1), S("9"));
    EXPECT_EQ(g.text(3, 12), S("end"));
    // The English headers follow language 2.
    EXPECT_EQ(g.text(0, 4), S("Posi(mm)"));
    EXPECT_EQ(g.text(0, 8), S("Posi(mm)"));
    EXPECT_EQ(g.Row(), 0);
    EXPECT_EQ(g.Col(), 8);
    EXPECT_DOUBLE_EQ(t.ctx.pos.PosiValue[1][2].toNumber(), 10.005);
    EXPECT_TRUE(g.Tag.isEmpty()); // a unit change is no edit

    // A new opening shows millimetres as choice 1; choosing 0 converts back.
    Opened back(t);
    EXPECT_EQ(back.form.optHyojiKirikae, 1);
    back.form.optHyojiKirikae = 0;
    ASSERT_EQ(back.ok(), OptionsOk::Applied);
    EXPECT_FALSE(t.ctx.opt.DispMmUnit);
    EXPECT_EQ(t.get(S("DispMmUnit")), S("0"));
    // Back in pulses the typed values return exactly, in the same seven-character layout.
    EXPECT_EQ(g.text(1, 4), S("    667"));
    EXPECT_EQ(g.text(2, 4), S("   6667"));
    EXPECT_EQ(g.text(1, 8), S("      1"));
    EXPECT_EQ(g.text(0, 4), S("Posi(Pls)"));
    EXPECT_DOUBLE_EQ(t.ctx.pos.PosiValue[1][0].toNumber(), 667);
}

TEST(OptionsUnit, OneAxisKeepsItsCarriedCells) {
    // Controller type 2 uses the one-axis grid flgdDataW3k; row 5 of flgdDummy is filled to check
    // that cells carried there survive the change.
    GridTestContext t(2, 1, false);
    typePositions(t, Product::OneAxis);
    PositionGrid& dummy = t.ctx.grid.flgdDummy;
    for (int c = 1; c <= 5; ++c) dummy.setText(5, c, QString::number(c));
    Opened d(t);
    d.form.optHyojiKirikae = 1;
    ASSERT_EQ(d.ok(), OptionsOk::Applied);
    const PositionGrid& g = t.ctx.grid.flgdDataW3k;
    EXPECT_EQ(g.text(1, 4), S(" 10.005"));
    EXPECT_EQ(g.text(3, 7), S("end"));
    // The Japanese header follows language 1; the cursor lands on column 4, where the two-axis
    // grid puts it on 8.
    EXPECT_EQ(g.text(0, 4), S("位置(mm)"));
    EXPECT_EQ(g.Col(), 4);
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(dummy.text(5, c), QString::number(c)) << c;
    // The value 4 typed in column 4 of row 5 of the carried grid is found in the table at row 5,
    // entry 7.
    EXPECT_DOUBLE_EQ(t.ctx.pos.one.PosiData[5][7].toNumber(), 4);
    // The two-axis grid is not the one in use.
    EXPECT_EQ(t.ctx.grid.flgdData.text(0, 4), QString());
}

// 6668 in row 7 fails the grid check; round-up choice 1 is set to show that the rest of OK still
// applies.
TEST(OptionsUnit, AnInvalidGridKeepsTheUnit) {
    GridTestContext t(1, 2, false);
    typePositions(t, Product::TwoAxis);
    t.ctx.grid.flgdData.setText(7, 4, S("   6668")); // beyond the largest position
    t.clipboard.setText(S("rows"));
    Opened d(t);
    d.form.optHyojiKirikae = 1;
    d.form.optSutiSyori = 1;
    ASSERT_EQ(d.ok(), OptionsOk::Applied);
    // Two messages in order: the grid check naming position 7, then the notice that the unit
    // stayed.
    ASSERT_EQ(t.msg.shown.size(), size_t(2));
    EXPECT_TRUE(t.msg.shown[0].text.contains(S(" Position No.7,")));
    EXPECT_EQ(t.msg.shown[1].text, S("Unit was not chage because of error.\r\nPlease retry it again."));
    EXPECT_EQ(t.msg.shown[1].buttons, MsgButtons::Ok);
    EXPECT_FALSE(t.ctx.opt.DispMmUnit);
    // No unit is stored and the typed pulses stay, yet the clipboard is still emptied.
    EXPECT_EQ(t.get(S("DispMmUnit")), S("<absent>"));
    EXPECT_EQ(t.ctx.grid.flgdData.text(1, 4), S("    667"));
    EXPECT_TRUE(t.clipboard.text().isEmpty());
    // The rest of OK still ran.
    EXPECT_EQ(t.get(S("MmRoundUp")), S("0"));
    EXPECT_EQ(t.ctx.pos.PosiRangeEnd, 399);

    // The Japanese notice for the same failure follows language 1.
    GridTestContext jp(1, 1, false);
    typePositions(jp, Product::TwoAxis);
    jp.ctx.grid.flgdData.setText(7, 4, S("   6668"));
    Opened dj(jp);
    dj.form.optHyojiKirikae = 1;
    dj.ok();
    EXPECT_EQ(jp.msg.lastText(),
              S("表示単位の設定は、ｴﾗｰにより変更されませんでした。\r\n再度変更してみてください。"));
}

TEST(OptionsUnit, TheUnitInForceConvertsNothing) {
    // In either unit, OK without a unit change skips the conversion: the bad text is never
    // checked, and the table value, the clipboard and the stored unit are untouched.
    for (bool mm : {false, true}) {
        GridTestContext t(1, 2, mm);
        SetUpPositionGrid(t.ctx, Product::TwoAxis);
        t.ctx.grid.flgdData.setText(7, 4, S("bad")); // never checked
        t.ctx.pos.PosiValue[1][0] = Value::number(11);
        t.clipboard.setText(S("rows"));
        Opened d(t);
        ASSERT_EQ(d.ok(), OptionsOk::Applied);
        EXPECT_TRUE(t.msg.shown.empty());
        EXPECT_EQ(t.get(S("DispMmUnit")), S("<absent>"));
        EXPECT_EQ(t.clipboard.text(), S("rows"));
        EXPECT_EQ(t.ctx.grid.flgdData.text(7, 4), S("bad"));
        EXPECT_DOUBLE_EQ(t.ctx.pos.PosiValue[1][0].toNumber(), 11);
    }
}

// Text left in the main window's editor over POSI1 of position 2 is in the
// old unit. Taken whole ("1334" pulses) it goes into its cell and then into
// millimetres with the rest. Taken only in part ("1334,5" read as 1334), the
// cell shows what it took and the unit stays, after the check's message
// naming the entry as typed: that message alone, the refusal told once.
TEST(OptionsUnit, PendingEditorTextIsCommittedInTheOldUnit) {
    struct Case {
        const char* typed;
        const char* shown;
        bool changed;
    } cases[] = {{"1334", " 20.010", true}, {"1334,5", "   1334", false}};
    for (const Case& c : cases) {
        GridTestContext t(1, 2, false);
        SetUpPositionGrid(t.ctx, Product::TwoAxis);
        PositionGrid& g = t.ctx.grid.flgdData;
        g.setCurrent(2, 4);
        // Text is left, not yet committed, in the editor over the current cell, row 2 column 4.
        test::LeaveInEditor(t, Product::TwoAxis, S(c.typed));
        Opened d(t);
        d.form.optHyojiKirikae = 1;
        ASSERT_EQ(d.ok(), OptionsOk::Applied);
        // 1334 pulses at 0.015 mm each show as 20.010; the partly read entry shows the 1334 it
        // took, still in pulses.
        EXPECT_EQ(g.text(2, 4), S(c.shown)) << c.typed;
        // Both rows mark the grid edited, since the editor's text was committed, unlike a plain
        // unit change.
        EXPECT_EQ(g.Tag, kDataChange);
        EXPECT_EQ(t.ctx.opt.DispMmUnit, c.changed) << c.typed;
        if (c.changed) {
            EXPECT_TRUE(t.msg.shown.empty()) << c.typed;
            continue;
        }
        // Only the check's message appears, with no second notice about the unit as in
        // AnInvalidGridKeepsTheUnit.
        ASSERT_EQ(t.msg.shown.size(), size_t(1));
        EXPECT_TRUE(t.msg.shown[0].text.endsWith(
            S(" Position No.2,.\r\n\r\nPosition No.2 POSI1: \"1334,5\" is not a number.")))
            << t.msg.shown[0].text.toStdString();
    }
}

TEST(RedrawPositionGrid, CellsFromTheTables) {
    // PPR 800 on dev.two[0] sets the pulse-to-millimetre factor used below.
    GridTestContext t(1, 2, false);
    auto& a = t.ctx.dev.two[0];
    a.PPR = 800;
    SetUpPositionGrid(t.ctx, Product::TwoAxis);
    // Row 9 mixes text with spaces, a number and an empty entry to show how each kind is drawn.
    auto& row = t.ctx.pos.two.PosiData[9];
    row[0] = Value::text(S(" 4 "));
    row[1] = Value::number(2);
    row[11] = Value::text(S(" note "));
    t.ctx.pos.PosiValue[9][0] = Value::number(8000);
    // PosiTblPlsToMm fills the millimetre values from the pulse table before drawing; with PPR 800
    // the 8000 pulses become 60.000, 0.0075 mm a pulse.
    PosiTblPlsToMm(t.ctx, Product::TwoAxis);
    KzDataHyoji(t.ctx, Product::TwoAxis);
    const PositionGrid& g = t.ctx.grid.flgdData;
    // Text holding a number is trimmed to 4, while the note in column 12 keeps its spaces.
    EXPECT_EQ(g.text(9, 1), S("4"));
    EXPECT_EQ(g.text(9, 2), S("2"));
    EXPECT_EQ(g.text(9, 3), S("0")); // empty shows 0
    EXPECT_EQ(g.text(9, 4), S("   8000"));
    // Column 8 has no value in the table and shows 0 in the seven-character layout.
    EXPECT_EQ(g.text(9, 8), S("      0"));
    EXPECT_EQ(g.text(9, 12), S(" note "));
    // The same tables drawn with DispMmUnit on show the millimetre values.
    t.ctx.opt.DispMmUnit = true;
    KzDataHyoji(t.ctx, Product::TwoAxis);
    EXPECT_EQ(g.text(9, 4), S(" 60.000"));
    EXPECT_EQ(g.text(9, 8), S("  0.000"));
}

// ---- Key filters

TEST(OptionsKeys, Filters) {
    using B = OptionBox;
    using V = KeyVerdict;
    struct Case {
        B box;
        int key;
        int length;
        bool selected;
        V verdict;
    };
    // The port box takes one character: with one already there a digit is dropped, even when
    // selected. Speed takes two and time-out three, unless the text is selected and so replaced.
    // Backspace (8) passes in the cases shown; Enter (13) is dropped in the port box but gives
    // DropAndMoveOn in the other two; points, signs and key 22 are dropped.
    const Case cases[] = {
        {B::PortNo, '3', 0, false, V::Accept},     {B::PortNo, '0', 0, false, V::Accept},
        {B::PortNo, '5', 0, false, V::Drop},       {B::PortNo, 'a', 0, false, V::Drop},
        {B::PortNo, '2', 1, false, V::Drop},       {B::PortNo, '2', 1, true, V::Drop},
        {B::PortNo, 8, 1, false, V::Accept},       {B::PortNo, 13, 0, false, V::Drop},
        {B::JogVel, '9', 1, false, V::Accept},     {B::JogVel, '9', 2, false, V::Drop},
        {B::JogVel, '9', 2, true, V::Accept},      {B::JogVel, 8, 2, false, V::Accept},
        {B::JogVel, '.', 0, false, V::Drop},       {B::JogVel, 13, 1, false, V::DropAndMoveOn},
        {B::MoveTimeout, '7', 2, false, V::Accept}, {B::MoveTimeout, '7', 3, false, V::Drop},
        {B::MoveTimeout, '7', 3, true, V::Accept},  {B::MoveTimeout, '-', 0, false, V::Drop},
        {B::MoveTimeout, 13, 3, false, V::DropAndMoveOn}, {B::MoveTimeout, 22, 0, false, V::Drop},
    };
    // The box is printed as its number so a failure names its case.
    for (const Case& c : cases)
        EXPECT_EQ(OptionsKeyPress(c.box, c.key, c.length, c.selected), c.verdict)
            << int(c.box) << " key " << c.key << " length " << c.length;
}

// ---- The main window's notices

TEST(RestartNotices, ByProductAndLanguage) {
    struct Case {
        int ctType, language;
        bool lang, ct;
        std::vector<const char*> texts;
    };
    // The controller type picks the product name in the text, and language 1 or 2 picks the
    // Japanese or English wording; with both flags the language notice comes first, and with
    // neither nothing is shown.
    const std::vector<Case> cases = {
        {1, 2, false, false, {}},
        {1, 2, true, false, {"Language Setting has been changed.\r\nfinish DI-D6 and restart DI-D6 again."}},
        {2, 2, true, true,
         {"Language Setting has been changed.\r\nfinish DE-D3U and restart DE-D3U again.",
          "Controller Setting has been changed.\r\nfinish DE-D3U and restart DE-D3U again."}},
        {1, 1, false, true,
         {"使用ｺﾝﾄﾛｰﾗの設定が変更されています。\r\nDI-D6を一度終了させてから、もう一度起動してください。"}},
        {2, 1, true, false,
         {"使用言語の設定が変更されています。\r\nDE-D3Uを一度終了させてから、もう一度起動してください。"}},
    };
    for (const Case& c : cases) {
        GridTestContext t(c.ctType, c.language);
        t.ctx.opt.LanguageChanged = c.lang;
        t.ctx.opt.CtTypeChanged = c.ct;
        // The flags are set directly, so no dialog has to run before ShowRestartNotices is called.
        ShowRestartNotices(t.ctx);
        ASSERT_EQ(t.msg.shown.size(), c.texts.size());
        for (size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(t.msg.shown[i].text, S(c.texts[i]));
            EXPECT_EQ(t.msg.shown[i].buttons, MsgButtons::Ok);
            EXPECT_EQ(t.msg.shown[i].icon, MsgIcon::None);
            EXPECT_EQ(t.msg.shown[i].title, S("RER6O250"));
        }
    }
}
