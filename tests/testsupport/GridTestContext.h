#pragma once
#include "mainwin/PositionEditor.h"
#include "testsupport/AppFixture.h"

namespace rer::test {

// A fresh application object on test doubles, in pulses, with the test
// actuator committed on every axis (the largest position is 6667 pulses =
// 100.005 mm).
struct GridTestContext : TestApp {
    explicit GridTestContext(int ctType = 1, int language = 2, bool mm = false)
        : TestApp({.language = int16_t(language), .ctType = int16_t(ctType), .mm = mm, .actuators = true}) {}
};

// The main window's in-cell editor over the current cell of the product's
// grid, holding `typed`: the first command that takes the editor's text
// commits it into that cell.
inline void LeaveInEditor(TestApp& t, Product p, const QString& typed) {
    t.ctx.grid.commitPendingEdit = [&t, p, typed, pending = true]() mutable -> CommitOutcome {
        if (!pending) return {};
        pending = false;
        return EditTorikomi(t.ctx, p, typed);
    };
}

} // namespace rer::test
