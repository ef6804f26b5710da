#pragma once
// The fixture of the parameter-dialog tests: a headless host whose dialog answers the tests
// queue, the settings the dialogs edit, and readers of the dialog last shown.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app_settings.h"
#include "platform/headless_host.h"

namespace app::dialogs_testing {

using platform::DialogControl;
using platform::DialogControlKind;
using platform::DialogRequest;
using platform::HeadlessHost;

class DialogsTest : public ::testing::Test {
  protected:
    DialogsTest() : host(640, 480, false, nullptr) { a.hMainWindow = &host; }

    // Queues the answer for the next opening of `templateId`: values by id, text for edit
    // controls, "1"/"0" for buttons.
    void answer(int templateId, bool ok, std::vector<std::pair<int, std::string>> values = {}) {
        HeadlessHost::DialogAnswer ans;
        ans.ok = ok;
        for (auto& [id, text] : values)
            ans.values.push_back(DialogControl{id, text});
        host.queueDialogAnswer(templateId, std::move(ans));
    }
    // The last dialog shown, as it was at opening.
    const DialogRequest& shown() const { return host.dialogsShown().back(); }
    std::string shownText(int id) const { return shown().find(id)->text; }
    std::vector<int> shownChecked() const {
        std::vector<int> ids;
        for (const auto& c : shown().controls)
            if (c.checked)
                ids.push_back(c.id);
        return ids;
    }
    void setDialogSequence(std::vector<uint16_t> values) {
        a.dialogSequence = std::make_unique<uint16_t[]>(values.size());
        a.wDialogSequenceSize = static_cast<uint16_t>(values.size());
        for (size_t i = 0; i < values.size(); ++i)
            a.dialogSequence[i] = values[i];
    }
    std::vector<uint16_t> dialogSequence() const {
        return {a.dialogSequence.get(), a.dialogSequence.get() + a.wDialogSequenceSize};
    }
    void setRequiredList(std::vector<uint16_t> values, uint16_t count) {
        a.wRequiredCapacity = static_cast<uint16_t>(values.size());
        a.lpEtalonNumbersList = std::make_unique<uint16_t[]>(values.size());
        for (size_t i = 0; i < values.size(); ++i)
            a.lpEtalonNumbersList[i] = values[i];
        a.wRequiredCount = count;
    }
    std::vector<uint16_t> requiredList() const {
        return {a.lpEtalonNumbersList.get(), a.lpEtalonNumbersList.get() + a.wRequiredCapacity};
    }

    HeadlessHost host;
    AppSettings a;
};

}  // namespace app::dialogs_testing
