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

// The path of a new recording in `folder` (which may end in '/'), under
// the first such name no file there has. The name is taken by creating the
// file, empty, so that two programs starting in the same second never share
// one; the recorder then writes it. Where the folder takes no file at all,
// the first name is returned as it is, for the recorder to say why.
std::string new_recording_path(const std::string& folder, const std::tm& started);

} // namespace journal
