#include "dialog_templates.h"

#include "dialog_controls.h"

namespace app {

namespace {

using K = DialogControlKind;

DialogItem edit(int id, std::string label, int group = 0, bool enabled = true) {
    return {id, K::Edit, std::move(label), group, enabled};
}
DialogItem caption(int id, std::string text, int group = 0) {
    return {id, K::Static, std::move(text), group, true};
}
DialogItem radio(int id, std::string text, int group) {
    return {id, K::Radio, std::move(text), group, true};
}
DialogItem check(int id, std::string text, int group = 0) {
    return {id, K::CheckBox, std::move(text), group, true};
}

std::vector<DialogItem> withButtons(std::vector<DialogItem> items) {
    items.push_back({kDialogOk, K::PushButton, "OK", 0, true});
    items.push_back({kDialogCancel, K::PushButton, "Cancel", 0, true});
    return items;
}

std::vector<DialogTemplate> makeTemplates() {
    std::vector<DialogTemplate> t;
    t.push_back({kCreateSeriesTemplate,
                 "Create Series",
                 {"Parameters for creating series", "Parameters for processing series"},
                 withButtons({
                     edit(kSamplesLengthControl, "Samples Length", 1),
                     edit(kMinIntervalControl, "Min Length of Interval", 1),
                     edit(kMaxIntervalControl, "Max Length of Interval", 1),
                     edit(kEtalonNumberControl, "Etalon Number", 1),
                     edit(kCreateSavedLevelControl, "Saved Energy Level (from 0 to 100)", 1),
                     edit(kProcessSavedLevelControl, "Saved Energy Level (from 0 to 100)", 2),
                 })});
    t.push_back(
        {kSeriesStructureTemplate,
         "Create Series",
         {" Series structure "},
         withButtons({
             caption(kPulsesCaptionControl, "Number of Pulses in Series (from %d to %d)", 1),
             edit(kPulsesControl, "", 1),
             caption(kSequenceCaptionControl, "Sequence of Etalons in Series (values from 1 to %d)",
                     1),
             edit(kSequenceControl, "", 1),
             edit(kNoiseLevelControl, "Noise Level", 1),
         })});
    t.push_back({kRequiredEtalonsTemplate,
                 "List of Required Etalons",
                 {},
                 withButtons({
                     edit(kRequiredCountControl, "Number of Required Etalons"),
                     caption(kRequiredCaptionControl, "List of Required Etalons (from 1 to %d)"),
                     edit(kRequiredListControl, ""),
                 })});
    t.push_back({kLocationParametersTemplate,
                 " Location Parameters",
                 {" Number of Pulses in Series ", " Noise parameters "},
                 withButtons({
                     edit(kPulsesFromControl, "from", 1),
                     edit(kPulsesToControl, "to", 1),
                     edit(kPulsesIncrementControl, "incr.", 1),
                     edit(kInitialNoiseControl, "Initial Level", 2),
                     edit(kNoiseStepsControl, "Number of Steps in Simulation", 2),
                     edit(kNoiseIncrementControl, "Noise Increment per Step", 2),
                     edit(kRepeatsControl, "Number of Repeats"),
                 })});
    t.push_back({kSubsetSettingsTemplate,
                 "Subset settings",
                 {" Subset employment ", " Subset proceeding "},
                 withButtons({
                     radio(kSingleRandomControl, "Single random ", 1),
                     radio(kSingleFixedControl, "Single fixed", 1),
                     radio(kMultipleRandomControl, "Multiple random", 1),
                     radio(kCompleteControl, "Complete ", 1),
                     radio(kShiftedCompleteControl, "Shifted complete", 1),
                     edit(kInitPositionControl, "Subset init position", 0, false),
                     radio(kProceedCompleteControl, "Complete ", 2),
                     radio(kProceedShiftedControl, "Probably shifted complete", 2),
                 })});
    t.push_back({kDrawingSettingsTemplate,
                 "Drawing settings",
                 {" Highlight detected tuples "},
                 withButtons({
                     check(kFrameGraphFieldsControl, "frame graph fields"),
                     check(kShadedOriginalControl, "shaded original pulses"),
                     check(kHighlightDetectedControl, "highlight detected pulses"),
                     check(kSpecialGraphSizeControl, "special graph size"),
                     radio(kDottedFrameControl, "dotted frame", 1),
                     radio(kColouredBackgroundControl, "coloured background", 1),
                     radio(kNoTupleHighlightControl, "none", 1),
                 })});
    t.push_back({kShowSimulationParametersTemplate,
                 " Show Statistical Simulation parameters",
                 {" Handling case ", " View case ", " Upper bound case "},
                 withButtons({
                     radio(kRestoringErrorControl, "restoring error", 1),
                     radio(kDetectionErrorControl, "detection error", 1),
                     radio(kComponentwiseControl, "componentwise", 2),
                     radio(kSummaryViewControl, "summary view", 2),
                     check(kFixedUpperBoundControl, "fixed upper bound", 3),
                     edit(kUpperBoundControl, "upper bound", 3),
                 })});
    t.push_back({kShowSimulationTemplate,
                 "Show Statistical Simulation",
                 {" Handling case ", " View case ", " Upper bound case "},
                 withButtons({
                     radio(kRestoringErrorControl, "restoring error", 1),
                     radio(kDetectionErrorControl, "detection error", 1),
                     radio(kRecognitionErrorControl, "recognition error", 1),
                     radio(kComponentwiseControl, "componentwise", 2),
                     radio(kSummaryViewControl, "summary view", 2),
                     check(kFixedUpperBoundControl, "fixed upper bound", 3),
                     edit(kUpperBoundControl, "upper bound", 3),
                     check(kBoundsIncludedControl, "bounds incl.", 3),
                 })});
    return t;
}

}  // namespace

const std::vector<DialogTemplate>& dialogTemplates() {
    static const std::vector<DialogTemplate> templates = makeTemplates();
    return templates;
}

const DialogTemplate* findDialogTemplate(int id) {
    for (const auto& t : dialogTemplates())
        if (t.id == id)
            return &t;
    return nullptr;
}

platform::DialogRequest makeDialogRequest(const DialogTemplate& dialog) {
    platform::DialogRequest r;
    r.templateId = dialog.id;
    for (const DialogItem& item : dialog.items) {
        if (item.kind == K::PushButton)
            continue;
        platform::DialogControl c;
        c.id = item.id;
        c.kind = item.kind;
        c.group = item.group;
        c.enabled = item.enabled;
        if (item.kind == K::Static)
            c.text = item.caption;
        r.controls.push_back(std::move(c));
    }
    return r;
}

}  // namespace app
