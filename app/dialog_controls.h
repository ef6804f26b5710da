#pragma once
// The control ids of the program's dialogs, by dialog. The numbers are part of the dialog
// templates and of the ui scripts that answer them (CONTROL=VALUE), so they never change; ids are
// unique within one dialog only.

namespace app {

// "Create Series": the series and processing parameters.
inline constexpr int kSamplesLengthControl = 1000;
inline constexpr int kMinIntervalControl = 1001;
inline constexpr int kMaxIntervalControl = 1003;
inline constexpr int kEtalonNumberControl = 1004;
inline constexpr int kCreateSavedLevelControl = 1005;
inline constexpr int kProcessSavedLevelControl = 1006;

// "Create Series": the series structure.
inline constexpr int kPulsesControl = 1007;
inline constexpr int kPulsesCaptionControl = 1008;
inline constexpr int kSequenceCaptionControl = 1009;
inline constexpr int kSequenceControl = 1010;
inline constexpr int kNoiseLevelControl = 1011;

// "List of Required Etalons".
inline constexpr int kRequiredCaptionControl = 1012;
inline constexpr int kRequiredListControl = 1013;
inline constexpr int kRequiredCountControl = 1014;

// " Location Parameters": the grid of a statistical simulation.
inline constexpr int kPulsesFromControl = 1015;
inline constexpr int kPulsesToControl = 1016;
inline constexpr int kPulsesIncrementControl = 1017;
inline constexpr int kNoiseStepsControl = 1018;
inline constexpr int kInitialNoiseControl = 1019;
inline constexpr int kNoiseIncrementControl = 1020;
inline constexpr int kRepeatsControl = 1021;

// "Subset settings": the employment modes 1 to 5, the start, the proceeding modes 1 and 2.
inline constexpr int kSingleRandomControl = 1015;
inline constexpr int kSingleFixedControl = 1016;
inline constexpr int kMultipleRandomControl = 1017;
inline constexpr int kCompleteControl = 1018;
inline constexpr int kShiftedCompleteControl = 1019;
inline constexpr int kInitPositionControl = 1020;
inline constexpr int kProceedCompleteControl = 1021;
inline constexpr int kProceedShiftedControl = 1022;

// "Drawing settings".
inline constexpr int kHighlightDetectedControl = 1023;
inline constexpr int kShadedOriginalControl = 1024;
inline constexpr int kDottedFrameControl = 1025;
inline constexpr int kColouredBackgroundControl = 1026;
inline constexpr int kNoTupleHighlightControl = 1027;
inline constexpr int kSpecialGraphSizeControl = 1043;
inline constexpr int kFrameGraphFieldsControl = 1044;

// "Show Statistical Simulation" and its parameters dialog.
inline constexpr int kRestoringErrorControl = 1028;
inline constexpr int kDetectionErrorControl = 1029;
inline constexpr int kComponentwiseControl = 1030;
inline constexpr int kSummaryViewControl = 1031;
inline constexpr int kFixedUpperBoundControl = 1032;
inline constexpr int kUpperBoundControl = 1033;
inline constexpr int kRecognitionErrorControl = 1034;
inline constexpr int kBoundsIncludedControl = 1042;

}  // namespace app
