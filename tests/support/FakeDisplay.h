#pragma once

// A display backend for tests: records each call and fails the one it is told to. The record
// outlives the backend (the application owns the backend), so a test can read it at the end.

#include "appearance/DisplayBackend.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct DisplayRecord {
    std::vector<std::string> calls;
    std::string failing; // the call that fails: "create", "level", "mode", "surface", "attached"
    std::uint32_t code = 0;
    std::function<void()> whenFailing; // what else goes wrong at that moment
};

class FakeDisplay : public DisplayBackend {
public:
    explicit FakeDisplay(std::shared_ptr<DisplayRecord> record) : m_record(std::move(record)) {}

    std::uint32_t create() override { return call("create"); }
    std::uint32_t setCooperativeLevel(QWidget*, std::uint32_t flags) override {
        return call("level", std::to_string(flags));
    }
    std::uint32_t setDisplayMode(int w, int h, int bpp) override {
        return call("mode",
                    std::to_string(w) + "x" + std::to_string(h) + "x" + std::to_string(bpp));
    }
    std::uint32_t createSurface(const SurfaceDescription& d) override {
        return call("surface", std::to_string(d.caps) + "/" + std::to_string(d.backBufferCount));
    }
    std::uint32_t getAttachedSurface(std::uint32_t caps) override {
        return call("attached", std::to_string(caps));
    }
    void releaseSurface() override { m_record->calls.push_back("release surface"); }
    void releaseDisplay() override { m_record->calls.push_back("release display"); }

private:
    std::uint32_t call(const std::string& name, const std::string& args = {}) {
        m_record->calls.push_back(args.empty() ? name : name + " " + args);
        if (name != m_record->failing)
            return 0;
        if (m_record->whenFailing)
            m_record->whenFailing();
        return m_record->code;
    }
    std::shared_ptr<DisplayRecord> m_record;
};
