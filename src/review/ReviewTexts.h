// Numbers of the review's texts in the string table (built-in English in DefaultTexts.cpp),
// shared by the findings, the reports, the Review window and the Set Communication question.
#pragma once

namespace quorvel::review::text {

// Main window and Review window.
inline constexpr int kReview = 6210;  // button and window caption
inline constexpr int kReviewHint = 6211;
inline constexpr int kRefresh = 6212;
inline constexpr int kClose = 6213;
inline constexpr int kDataArray = 6214;
inline constexpr int kFindings = 6215;
inline constexpr int kAirtime = 6216;
inline constexpr int kWarning = 6217;
inline constexpr int kInformation = 12;  // "Information"
// Columns of the findings list.
inline constexpr int kTableColumn = 6218;
inline constexpr int kRowsColumn = 6219;
inline constexpr int kFindingColumn = 6220;
// Columns of the airtime table (the others are the uplink grid's own titles).
inline constexpr int kRowColumn = 1216;      // "N"
inline constexpr int kStartColumn = 1218;    // "Start Byte"
inline constexpr int kBytesColumn = 1219;    // "Num. Byte"
inline constexpr int kDataRateColumn = 485;  // "DataRate"
inline constexpr int kPeriodColumn = 1223;   // "Time (s)"
inline constexpr int kAirtimeColumn = 6221;  // "Airtime (ms)"
inline constexpr int kPerDayColumn = 6222;   // "Sends a day"
inline constexpr int kDailyColumn = 6223;    // "Airtime a day (s)"
inline constexpr int kTotal = 6224;
inline constexpr int kDutyCycleLimit = 6225;
inline constexpr int kFairUseLimit = 6226;
// Legend and tooltip of the data-array picture.
inline constexpr int kGetWrites = 6227;
inline constexpr int kDownlinkWrites = 6228;
inline constexpr int kUplinkSends = 6229;
inline constexpr int kConflict = 6230;
inline constexpr int kByte = 6231;
// Table names, as the windows are titled.
inline constexpr int kParametersTable = 20;  // "Set Communication"
inline constexpr int kUplinkTable = 1214;    // "LoRaWAN Uplink"
inline constexpr int kDownlinkTable = 1215;  // "LoRaWAN Downlink"
inline constexpr int kSnmpTable = 80;        // "SNMP Manager"
// Findings.
inline constexpr int kSnmpOverlap = 6232;
inline constexpr int kOutsideArray = 6233;
inline constexpr int kNoTrigger = 6234;
inline constexpr int kKeyLength = 6235;
inline constexpr int kAdrPayload = 6236;
inline constexpr int kDutyCycle = 6237;
inline constexpr int kFairUse = 6238;
inline constexpr int kDownlinkOverGet = 6239;
inline constexpr int kUplinkUnfed = 6240;
inline constexpr int kGetUnsent = 6241;
inline constexpr int kSetUnfed = 6242;
inline constexpr int kPayloadSize = 6243;
inline constexpr int kKeyBlanks = 6244;
inline constexpr int kUnknownDataRate = 6245;
// Set Communication OK.
inline constexpr int kPayloadQuestion = 6246;
inline constexpr int kNoFindings = 6247;

}  // namespace quorvel::review::text
