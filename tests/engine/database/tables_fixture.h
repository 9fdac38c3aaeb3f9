#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "database/drawing.h"
#include "database/events.h"
#include "database/prop_exchange.h"
#include "database/table_record.h"
#include "fonts/font_registry.h"
#include "foundation/lang_table.h"
#include "foundation/live_registry.h"
#include "foundation/vz_stream.h"

// The engine-wide state the table and drawing tests touch, back at its library-load values.
class TablesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEngine(); }
    void TearDown() override { ResetEngine(); }

    static void ResetEngine() {
        // The engine's font registry (made on first use, with its loaded-font slots) exists before a test
        // counts live objects: text styles open their fonts through it.
        EngineFonts();
        EngineEventState().Reset();
        EnginePropExchange().Reset();
        EngineLangTableState().Reset();
    }
};

// Bytes written through a memory stream, and a stream reading them back.
class MemoryImage {
public:
    explicit MemoryImage(size_t capacity = 1 << 16) : bytes(capacity) {
        StreamOpenMemory(writer, bytes.data(), bytes.size());
    }
    // Ends writing: the bytes written so far become the image.
    void Finish() {
        EXPECT_FALSE(writer.error);
        bytes.resize(static_cast<size_t>(writer.count));
    }
    // A reader over the first `length` bytes (all of them by default), at the given file version.
    std::unique_ptr<VzStream> Reader(int32_t version = 0, size_t length = SIZE_MAX) {
        auto s = std::make_unique<VzStream>();
        const size_t n = std::min(length, bytes.size());
        // A memory stream needs a block of at least one byte; an empty prefix reads from a spare byte that
        // it must not reach.
        if (n == 0)
            StreamOpenMemory(*s, &spare, 1), s->memSize = 0;
        else
            StreamOpenMemory(*s, bytes.data(), n);
        s->version = version;
        s->idsByVersion = version != 0;
        return s;
    }

    VzStream writer;
    std::vector<uint8_t> bytes;

private:
    uint8_t spare = 0;
};

// Logs the drawing and integer 1 of every event the host receives.
struct HostLog {
    struct Entry {
        int32_t id;
        VzDrawing* drawing;
        void* block;
        void* entity;
        int32_t int1;
        double float1;
        double float2;
    };
    std::vector<Entry> entries;

    static void Proc(void* handle) {
        auto* r = static_cast<VzEventRecord*>(handle);
        static_cast<HostLog*>(r->userPtr)
            ->entries.push_back({r->id, r->drawing, r->block, r->entity, r->ints[0], r->floats[0], r->floats[1]});
    }
    void Listen(int32_t id) { SetEventProc(id, &HostLog::Proc, 0, this); }
    size_t Count(int32_t id) const {
        size_t n = 0;
        for (const Entry& e : entries)
            n += e.id == id ? 1 : 0;
        return n;
    }
};
