#pragma once
// A small JSON writer for the executable's reports (the level dump, the
// status file): values appended in order, the commas between members and
// elements put in by it. Strings are escaped for quotes, backslashes and
// control characters; numbers are written with six significant figures.
#include <cstdio>
#include <string>

#include "engine/core/Math.h"

namespace app {

class Json {
public:
    std::string text;

    Json& Key(const char* key) {
        Sep();
        text += '"';
        text += key;
        text += "\":";
        fresh_ = true;
        return *this;
    }
    Json& Open(char bracket) {
        Sep();
        text += bracket;
        fresh_ = true;
        return *this;
    }
    Json& Close(char bracket) {
        text += bracket;
        fresh_ = false;
        return *this;
    }
    Json& Int(long long v) { return Value(std::to_string(v)); }
    Json& Bool(bool v) { return Value(v ? "true" : "false"); }
    Json& Num(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(v));
        return Value(buf);
    }
    Json& Str(const std::string& s) {
        std::string quoted = "\"";
        for (const char c : s) {
            if (static_cast<unsigned char>(c) < 0x20) {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(c));
                quoted += esc;
                continue;
            }
            if (c == '"' || c == '\\') quoted += '\\';
            quoted += c;
        }
        return Value(quoted + '"');
    }
    Json& Vec(const engine::Vector2& v) {
        Open('[');
        Num(v.x).Num(v.y);
        return Close(']');
    }
    Json& Vec(const engine::Vector3& v) {
        Open('[');
        Num(v.x).Num(v.y).Num(v.z);
        return Close(']');
    }

private:
    Json& Value(const std::string& s) {
        Sep();
        text += s;
        fresh_ = false;
        return *this;
    }
    void Sep() {
        if (!fresh_ && !text.empty()) text += ',';
        fresh_ = false;
    }
    bool fresh_ = true;
};

}  // namespace app
