// The dialogs of the location, subset, drawing and simulation settings.

#include "dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs_fixture.h"

namespace app {
namespace {

using namespace dialogs_testing;

TEST_F(DialogsTest, LocationParametersEditTheSettingsDirectly) {
    a.wRangeFrom = 6;
    a.wRangeTo = 30;
    const std::vector<std::pair<int, uint16_t*>> fields = {
        {1015, &a.wRangeFrom},         {1016, &a.wRangeTo},    {1017, &a.wPulsesIncrement},
        {1019, &a.wInitialNoiseLevel}, {1018, &a.wNoiseSteps}, {1020, &a.wNoiseIncrement},
        {1021, &a.wRepeats},
    };
    const std::vector<std::string> shownValues = {"6", "30", "1", "0", "29", "5", "100"};
    std::vector<std::pair<int, std::string>> typed;
    for (size_t i = 0; i < fields.size(); ++i)
        typed.push_back({fields[i].first, std::to_string(100 + i)});
    answer(110, true, typed);
    locationParametersDialog(a);
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(shownText(fields[i].first), shownValues[i]) << fields[i].first;
        EXPECT_EQ(*fields[i].second, 100 + i) << fields[i].first;
    }
    EXPECT_EQ(a.dialogAccepted, 1);
}

TEST_F(DialogsTest, SubsetSettingsCheckTheStoredChoice) {
    const struct {
        uint16_t employment, proceeding;
        std::vector<int> checked;
    } cases[] = {
        {1, 1, {1015, 1021}}, {2, 2, {1016, 1022}}, {3, 1, {1017, 1021}}, {4, 0, {1018, 1021}},
        {5, 7, {1019, 1021}}, {0, 2, {1018, 1022}}, {9, 1, {1018, 1021}},
    };
    for (const auto& c : cases) {
        a.wSubsetEmployment = c.employment;
        a.wSubsetProceeding = c.proceeding;
        a.wSubsetInitPosition = 4;
        answer(111, true);
        subsetSettingsDialog(a);
        EXPECT_EQ(shownChecked(), c.checked) << c.employment << " " << c.proceeding;
        EXPECT_EQ(shownText(1020), "4");
        // OK without a click stores the working copies, which are still the values shown.
        EXPECT_EQ(a.wSubsetEmployment, c.employment);
        EXPECT_EQ(a.wSubsetProceeding, c.proceeding);
        EXPECT_EQ(a.wSubsetInitPosition, 4);
    }
}

TEST_F(DialogsTest, SubsetSettingsFollowTheClicks) {
    a.wSubsetEmployment = 4;
    a.wSubsetProceeding = 1;
    a.wSubsetInitPosition = 3;
    a.dialogAccepted = 7;
    // The disabled position cannot be typed; the last radio button set in a group wins.
    answer(111, true, {{1016, "1"}, {1019, "1"}, {1022, "1"}, {1020, "12"}});
    subsetSettingsDialog(a);
    EXPECT_EQ(a.wSubsetEmployment, 5);
    EXPECT_EQ(a.wSubsetProceeding, 2);
    EXPECT_EQ(a.wSubsetInitPosition, 3);

    answer(111, false, {{1015, "1"}, {1021, "1"}});
    subsetSettingsDialog(a);
    EXPECT_EQ(a.wSubsetEmployment, 5);
    EXPECT_EQ(a.wSubsetProceeding, 2);
    EXPECT_EQ(a.dialogAccepted, 7);  // these dialogs report no outcome
}

TEST_F(DialogsTest, DrawingSettingsOkWithoutClicksChangesNothing) {
    const struct {
        int32_t frame, shaded, highlight, special;
        int16_t tuples;
        std::vector<int> checked;
    } cases[] = {
        {1, 1, 0, 0, 2, {1044, 1024, 1026}},
        {0, 0, 1, 1, 0, {1023, 1043, 1027}},
        {3, 0, 0, -1, 1, {1044, 1043, 1025}},
        {0, 0, 0, 0, 5, {1026}},
    };
    for (const auto& c : cases) {
        a.frameGraphFields = c.frame;
        a.shadedOriginalPulses = c.shaded;
        a.highlightDetectedPulses = c.highlight;
        a.specialGraphSize = c.special;
        a.tuplesHighlight = c.tuples;
        answer(112, true);
        drawingSettingsDialog(a);
        EXPECT_EQ(shownChecked(), c.checked);
        EXPECT_EQ(a.frameGraphFields, c.frame);
        EXPECT_EQ(a.shadedOriginalPulses, c.shaded);
        EXPECT_EQ(a.highlightDetectedPulses, c.highlight);
        EXPECT_EQ(a.specialGraphSize, c.special);
        EXPECT_EQ(a.tuplesHighlight, c.tuples);
    }
}

TEST_F(DialogsTest, DrawingSettingsStoreTheClicksOnOkAndRestoreOnCancel) {
    a.frameGraphFields = 3;
    a.shadedOriginalPulses = 1;
    a.highlightDetectedPulses = 0;
    a.specialGraphSize = 0;
    a.tuplesHighlight = 2;
    answer(112, false, {{1044, "0"}, {1023, "1"}, {1025, "1"}, {1027, "1"}});
    drawingSettingsDialog(a);
    EXPECT_EQ(a.frameGraphFields, 3);
    EXPECT_EQ(a.highlightDetectedPulses, 0);
    EXPECT_EQ(a.tuplesHighlight, 2);

    // A box unchecked and checked again stores 1, not the 3 it showed.
    answer(112, true, {{1044, "0"}, {1044, "1"}, {1023, "1"}, {1025, "1"}, {1027, "1"}});
    drawingSettingsDialog(a);
    EXPECT_EQ(a.frameGraphFields, 1);
    EXPECT_EQ(a.shadedOriginalPulses, 1);
    EXPECT_EQ(a.highlightDetectedPulses, 1);
    EXPECT_EQ(a.specialGraphSize, 0);
    EXPECT_EQ(a.tuplesHighlight, 0);
}

TEST_F(DialogsTest, SimulationDialogsReadTheBoundOnlyWhenItIsFixed) {
    const struct {
        int templateId;
        int32_t fixedAtOpening;
        std::vector<std::pair<int, std::string>> typed;
        bool ok;
        int32_t fixed;
        double bound;
    } cases[] = {
        {113, 0, {{1033, "0.5"}}, true, 0, 0.25},
        {113, 0, {{1032, "1"}, {1033, "0.5"}}, true, 1, 0.5},
        {113, 1, {{1033, "1e-2"}}, true, 1, 0.01},
        {113, 1, {{1032, "0"}, {1033, "0.5"}}, true, 0, 0.25},
        {113, 1, {{1033, "0.5"}}, false, 1, 0.25},
        {113, 5, {{1033, "x"}}, true, 5, 0.0},  // non-zero shows checked and stays as it was
        {114, 0, {{1033, "0.5"}}, true, 0, 0.25},
        {114, 0, {{1032, "1"}, {1033, "2.5e1"}}, true, 1, 25.0},
        {114, 0, {{1032, "1"}, {1033, "0.5"}}, false, 0, 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templateId);
        a.fixedUpperBound = c.fixedAtOpening;
        a.upperBound = 0.25;
        answer(c.templateId, c.ok, c.typed);
        runDialogTemplate(a, c.templateId);
        EXPECT_EQ(shownText(1033), "0.25");
        EXPECT_EQ(shown().find(1032)->checked, c.fixedAtOpening != 0);
        EXPECT_EQ(a.fixedUpperBound, c.fixed);
        EXPECT_EQ(a.upperBound, c.bound);
    }
    a.upperBound = 1234567.0;
    answer(113, false);
    showSimulationParametersDialog(a);
    EXPECT_EQ(shownText(1033), "1.2346e+06");
    EXPECT_EQ(a.upperBound, 1234567.0);
}

TEST_F(DialogsTest, SimulationDialogsCopyTheCases) {
    const struct {
        int templateId;
        int32_t handling, view, bounds;
        std::vector<int> checked;
        std::vector<std::pair<int, std::string>> clicks;
        bool ok;
        int32_t storedHandling, storedView, storedBounds;
    } cases[] = {
        {113, 1, 1, 1, {1028, 1030}, {}, true, 1, 1, 1},
        {113, 2, 2, 1, {1029, 1031}, {}, true, 2, 2, 1},
        {113, 3, 0, 1, {1028, 1030}, {}, true, 3, 0, 1},  // 3 exists only in 114
        {113, 1, 1, 1, {1028, 1030}, {{1029, "1"}, {1031, "1"}}, true, 2, 2, 1},
        {113, 1, 1, 1, {1028, 1030}, {{1029, "1"}, {1031, "1"}}, false, 1, 1, 1},
        {114, 3, 2, 0, {1034, 1031}, {}, true, 3, 2, 0},
        {114, 1, 1, 1, {1028, 1030, 1042}, {{1034, "1"}, {1042, "0"}}, true, 3, 1, 0},
        {114, 2, 1, 0, {1029, 1030}, {{1028, "1"}, {1042, "1"}}, false, 2, 1, 0},
        {114, 1, 1, 4, {1028, 1030, 1042}, {{1031, "1"}}, true, 1, 2, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templateId);
        a.showHandlingCase = c.handling;
        a.showViewCase = c.view;
        a.boundsIncluded = c.bounds;
        a.fixedUpperBound = 0;
        a.dialogAccepted = 7;
        answer(c.templateId, c.ok, c.clicks);
        runDialogTemplate(a, c.templateId);
        EXPECT_EQ(shownChecked(), c.checked);
        EXPECT_EQ(a.showHandlingCase, c.storedHandling);
        EXPECT_EQ(a.showViewCase, c.storedView);
        EXPECT_EQ(a.boundsIncluded, c.storedBounds);
        EXPECT_EQ(a.dialogAccepted, 7);
    }
    EXPECT_EQ(host.dialogsShown()[0].find(1034), nullptr);
    EXPECT_EQ(host.dialogsShown()[0].find(1042), nullptr);
}

}  // namespace
}  // namespace app
