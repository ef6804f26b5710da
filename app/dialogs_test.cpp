#include "dialogs.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "dialogs_fixture.h"
#include "platform/headless_host.h"

namespace app {
namespace {

using namespace dialogs_testing;

TEST(DialogTemplates, EveryTemplateIsWellFormed) {
    const std::vector<std::pair<int, std::string>> titles = {
        {105, "Create Series"},
        {106, "Create Series"},
        {107, "List of Required Etalons"},
        {110, " Location Parameters"},
        {111, "Subset settings"},
        {112, "Drawing settings"},
        {113, " Show Statistical Simulation parameters"},
        {114, "Show Statistical Simulation"},
    };
    ASSERT_EQ(dialogTemplates().size(), titles.size());
    for (const auto& [id, title] : titles) {
        SCOPED_TRACE(id);
        const DialogTemplate* t = findDialogTemplate(id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->title, title);
        ASSERT_GE(t->items.size(), 3u);
        const DialogItem& ok = t->items[t->items.size() - 2];
        const DialogItem& cancel = t->items.back();
        EXPECT_EQ(ok.id, 1);
        EXPECT_EQ(ok.kind, DialogControlKind::PushButton);
        EXPECT_EQ(cancel.id, 2);
        EXPECT_EQ(cancel.kind, DialogControlKind::PushButton);
        std::set<int> ids;
        for (const DialogItem& item : t->items) {
            EXPECT_TRUE(ids.insert(item.id).second) << "duplicate id " << item.id;
            EXPECT_GE(item.group, 0);
            EXPECT_LE(item.group, static_cast<int>(t->groups.size()));
            if (item.kind == DialogControlKind::Radio) {
                EXPECT_GT(item.group, 0) << "radio " << item.id << " outside a group";
            }
        }
        const DialogRequest r = makeDialogRequest(*t);
        EXPECT_EQ(r.templateId, id);
        EXPECT_EQ(r.controls.size(), t->items.size() - 2);
    }
    EXPECT_EQ(findDialogTemplate(108), nullptr);
    // The subset init position is shown but cannot be typed.
    const DialogRequest r = makeDialogRequest(*findDialogTemplate(111));
    EXPECT_FALSE(r.find(1020)->enabled);
}

TEST_F(DialogsTest, CreateSeriesShowsTheSettingsAndWritesTheEnteredCopies) {
    a.dwSeriesLength = 1200;
    a.dwDetectionEtalon = 3;
    a.wCreateSavedLevel = 100;
    a.wProcessSavedLevel = 75;
    a.dialogAccepted = 0;
    answer(105, true,
           {{1000, "70000"},
            {1001, " 50x"},
            {1003, "70000"},
            {1004, "-2"},
            {1005, "-1"},
            {1006, "abc"}});
    createSeriesDialog(a);
    EXPECT_EQ(shownText(1000), "1200");
    EXPECT_EQ(shownText(1001), "40");
    EXPECT_EQ(shownText(1003), "181");
    EXPECT_EQ(shownText(1004), "3");
    EXPECT_EQ(shownText(1005), "100");
    EXPECT_EQ(shownText(1006), "75");
    EXPECT_EQ(a.dialogAccepted, 1);
    EXPECT_EQ(a.dwEnteredSeriesLength, 70000u);  // a 32-bit field
    EXPECT_EQ(a.wEnteredTmin, 50);
    EXPECT_EQ(a.wEnteredTmax, 70000 % 65536);  // a 16-bit field keeps the low 16 bits
    EXPECT_EQ(a.dwEtalonNumber, -2);
    EXPECT_EQ(a.wEnteredCreateSavedLevel, -1);
    EXPECT_EQ(a.wEnteredProcessSavedLevel, 0);
    // The settings shown are not touched.
    EXPECT_EQ(a.dwSeriesLength, 1200u);
    EXPECT_EQ(a.wTmin, 40);
    EXPECT_EQ(a.dwDetectionEtalon, 3);
}

TEST_F(DialogsTest, DialogsWithAnOutcomeWriteNothingOnCancel) {
    setDialogSequence({1, 2, 1});
    a.wPulsesInSeries = 3;
    setRequiredList({1, 2, 3}, 3);
    for (int id : {105, 106, 107, 110}) {
        SCOPED_TRACE(id);
        a.dialogAccepted = 1;
        a.dwEnteredSeriesLength = 11;
        a.dwEtalonNumber = 12;
        a.wEnteredPulses = 13;
        a.wEnteredNoiseLevel = 14;
        a.wRangeFrom = 15;
        a.wRepeats = 16;
        std::vector<std::pair<int, std::string>> typed;
        for (const DialogItem& item : findDialogTemplate(id)->items)
            if (item.kind == DialogControlKind::Edit)
                typed.push_back({item.id, "9"});
        answer(id, false, typed);
        ASSERT_TRUE(runDialogTemplate(a, id));
        EXPECT_EQ(a.dialogAccepted, 0);
        EXPECT_EQ(a.dwEnteredSeriesLength, 11u);
        EXPECT_EQ(a.dwEtalonNumber, 12);
        EXPECT_EQ(a.wEnteredPulses, 13);
        EXPECT_EQ(a.wEnteredNoiseLevel, 14);
        EXPECT_EQ(a.wRangeFrom, 15);
        EXPECT_EQ(a.wRepeats, 16);
        EXPECT_EQ(dialogSequence(), (std::vector<uint16_t>{1, 2, 1}));
        EXPECT_EQ(a.wRequiredCount, 3);
        EXPECT_EQ(requiredList(), (std::vector<uint16_t>{1, 2, 3}));
    }
    EXPECT_FALSE(runDialogTemplate(a, 108));
}

TEST_F(DialogsTest, SeriesStructureShowsTheSequenceAndReadsTheList) {
    const struct {
        std::string typed;
        std::vector<uint16_t> stored;
    } cases[] = {
        {"1,2,1", {1, 2, 1, 9}},
        {"4 5", {4, 5, 0, 9}},
        {"3,,7", {3, 0, 7, 9}},
        {"1, 2, 3", {1, 2, 3, 9}},
        {"", {0, 0, 0, 9}},
        {"-1,21,5,8", {65535, 21, 5, 9}},  // no range check; only the shown entries are read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        setDialogSequence({1, 2, 1, 9});
        a.wPulsesInSeries = 3;
        a.wRangeFrom = 6;
        a.wRangeTo = 30;
        a.wNoiseLevel = 35;
        answer(106, true, {{1010, c.typed}, {1007, "18"}, {1011, "50"}});
        seriesStructureDialog(a);
        EXPECT_EQ(shownText(1008), "Number of Pulses in Series (from 6 to 30)");
        EXPECT_EQ(shownText(1007), "3");
        EXPECT_EQ(shownText(1009), "Sequence of Etalons in Series (values from 1 to 20)");
        EXPECT_EQ(shownText(1010), "1,2,1");
        EXPECT_EQ(shownText(1011), "35");
        EXPECT_EQ(dialogSequence(), c.stored);
        EXPECT_EQ(a.wEnteredPulses, 18);
        EXPECT_EQ(a.wEnteredNoiseLevel, 50);
        EXPECT_EQ(a.wPulsesInSeries, 3);  // the count is an entered copy
        EXPECT_EQ(a.dialogAccepted, 1);
    }
}

TEST_F(DialogsTest, ListFieldsWithNoEntriesAreEmpty) {
    setDialogSequence({4, 4});
    a.wPulsesInSeries = 0;
    answer(106, true, {{1010, "7,7"}});
    seriesStructureDialog(a);
    EXPECT_EQ(shownText(1010), "");
    EXPECT_EQ(dialogSequence(), (std::vector<uint16_t>{4, 4}));

    // A pulse count beyond the array shows and reads only what the array holds; no array at
    // all shows an empty list.
    a.wPulsesInSeries = 5;
    answer(106, true, {{1010, "1,2,3,4,5"}});
    seriesStructureDialog(a);
    EXPECT_EQ(shownText(1010), "4,4");
    EXPECT_EQ(dialogSequence(), (std::vector<uint16_t>{1, 2}));
    a.dialogSequence.reset();
    a.wDialogSequenceSize = 0;
    seriesStructureDialog(a);
    EXPECT_EQ(shownText(1010), "");

    setRequiredList({5, 6}, 0);
    answer(107, true, {{1013, "1,2"}});
    requiredEtalonsDialog(a);
    EXPECT_EQ(shownText(1013), "");
    EXPECT_EQ(requiredList(), (std::vector<uint16_t>{5, 6}));
}

TEST_F(DialogsTest, RequiredEtalonsChecksTheCount) {
    const struct {
        std::string count;
        std::string list;
        uint16_t storedCount;
        std::vector<uint16_t> stored;
    } cases[] = {
        {"3", "5,6,7", 3, {5, 6, 7, 4, 5}},
        {"5", "20 19 18 17 16", 5, {20, 19, 18, 17, 16}},
        {"1", "9", 1, {9, 2, 3, 4, 5}},
        {"0", "9,8,7", 2, {9, 8, 3, 4, 5}},      // 0 keeps the old count of 2
        {"6", "9,8,7", 2, {9, 8, 3, 4, 5}},      // beyond the capacity of 5
        {"-1", "9", 2, {9, 0, 3, 4, 5}},         // negative
        {"65538", "9,8,7", 2, {9, 8, 3, 4, 5}},  // checked before it is cut to 16 bits
        {"x", "2,2", 2, {2, 2, 3, 4, 5}},        // not a number: 0
        {"2", "300,1", 2, {300, 1, 3, 4, 5}},    // no range check here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count + " / " + c.list);
        setRequiredList({1, 2, 3, 4, 5}, 2);
        a.wAlphabetSize = 20;
        answer(107, true, {{1014, c.count}, {1013, c.list}});
        requiredEtalonsDialog(a);
        EXPECT_EQ(shownText(1014), "2");
        EXPECT_EQ(shownText(1012), "List of Required Etalons (from 1 to 20)");
        EXPECT_EQ(shownText(1013), "1,2");
        EXPECT_EQ(a.wRequiredCount, c.storedCount);
        EXPECT_EQ(requiredList(), c.stored);
        EXPECT_EQ(a.wRequiredCapacity, 5);
        EXPECT_EQ(a.dialogAccepted, 1);
    }
}

TEST_F(DialogsTest, RequiredEtalonsNeverReadsPastTheList) {
    // A count above the capacity (which the " New pulses... " command repairs before it opens
    // the dialog) neither shows nor writes past the list.
    setRequiredList({1, 2}, 7);
    answer(107, true, {{1014, "0"}, {1013, "4,5,6,7"}});
    requiredEtalonsDialog(a);
    EXPECT_EQ(shownText(1013), "1,2");
    EXPECT_EQ(a.wRequiredCount, 7);
    EXPECT_EQ(requiredList(), (std::vector<uint16_t>{4, 5}));
    a.lpEtalonNumbersList.reset();
    answer(107, true, {{1014, "1"}, {1013, "4"}});
    requiredEtalonsDialog(a);
    EXPECT_EQ(shownText(1013), "");
    EXPECT_EQ(a.wRequiredCount, 1);
}

TEST(DialogRequest, ButtonsAreSetAsTheUserSetsThem) {
    DialogRequest r = makeDialogRequest(*findDialogTemplate(114));
    r.find(1028)->checked = true;
    EXPECT_TRUE(r.setChecked(1029, true));
    EXPECT_FALSE(r.find(1028)->checked);
    EXPECT_TRUE(r.find(1029)->checked);
    EXPECT_TRUE(r.setChecked(1029, true));  // a click on the checked button is a click
    EXPECT_TRUE(r.setChecked(1030, true));  // another group stays as it is
    EXPECT_TRUE(r.find(1029)->checked);
    EXPECT_TRUE(r.setChecked(1032, false));  // unchanged check box: no click
    EXPECT_TRUE(r.setChecked(1032, true));
    EXPECT_TRUE(r.setChecked(1030, false));  // unchecking a radio button is not a click
    EXPECT_FALSE(r.find(1030)->checked);
    EXPECT_FALSE(r.setChecked(1033, true));  // an edit control
    EXPECT_FALSE(r.setChecked(4242, true));
    EXPECT_EQ(r.clicks, (std::vector<int>{1029, 1029, 1030, 1032}));

    DialogRequest s = makeDialogRequest(*findDialogTemplate(111));
    s.find(1020)->enabled = false;
    EXPECT_FALSE(s.setChecked(1020, true));
}

TEST_F(DialogsTest, HeadlessAnswersTouchOnlyWhatAUserCouldChange) {
    a.wRangeFrom = 1;
    a.wRangeTo = 2;
    answer(106, true, {{1008, "changed caption"}, {4242, "1"}, {1007, "5"}});
    seriesStructureDialog(a);
    EXPECT_EQ(a.wEnteredPulses, 5);
    // Without a queued answer a dialog is closed with OK and the values it showed.
    a.wPulsesInSeries = 9;
    seriesStructureDialog(a);
    EXPECT_EQ(a.wEnteredPulses, 9);
    EXPECT_EQ(host.dialogsShown().size(), 2u);
}

}  // namespace
}  // namespace app
