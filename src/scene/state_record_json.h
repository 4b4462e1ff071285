// The JSON form of a record file of saved progress (kwdump --record), for
// inspecting and comparing saves. One object per record, in file order:
//
//   {"key": 12, "name": "VIS", "type": "I", "value": 1}
//
// "I" and "W" values are numbers; "O" values the Key of the element referred
// to (0 for none); "S" values text, UTF-8 decoded from Windows-1251; "E"
// values the nearest double as a number, plus "extended": the 10 stored
// bytes in hex (file order) when that double does not hold them exactly or
// is not finite (the value is then null). A record of an unknown type is
// {"key", "name", "type": the byte as a number, "unknown": true}, and the
// reading goes on after its type byte; bytes that end inside a record add
// {"truncated_at": offset of that record} and end the list.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace kw {

nlohmann::json StateRecordsToJson(std::string_view bytes);

}  // namespace kw
