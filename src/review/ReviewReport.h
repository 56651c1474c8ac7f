// The review as quorvel-cli prints it: one JSON object, or the findings and the airtime table as
// text in the user's language.
#pragma once

#include <QJsonObject>
#include <QString>

#include "review/ReviewFindings.h"

namespace quorvel {
class StringTable;
}

namespace quorvel::review {

// {"findings": [...], "uplinks": [...], "timer_airtime_s_per_day": ...}: airtime in ms rounded to
// 3 decimals, daily airtime in s to 2; null where a value does not exist.
[[nodiscard]] QJsonObject reviewJson(const Review& review);

// The findings (one line each: severity, kind, table and rows, message), then the airtime table
// with its total and the daily limits that apply.
[[nodiscard]] QString reviewText(const Review& review, const StringTable& texts);

}  // namespace quorvel::review
