#pragma once

#include <ctime>
#include <functional>
#include <string>

namespace journal {

// The name a new recording takes in a folder of kept demos: the local date
// and time it starts, "2027-01-05_14-03-09.demo", so that a folder lists its
// games in the order they were played. Two recordings that start in the
// same second take "..._14-03-09-2.demo", "-3" and so on: `taken` says
// whether a name is already in use, and the first free one is returned.
std::string recording_name(const std::tm& started,
                           const std::function<bool(const std::string&)>& taken);

} // namespace journal
