#include "tmv_import.h"
#include "tmv_stream.h"

bool LoadTmv5Drawing(const VzEngineCalls& engine, void* drawing, CTmvStream& stream, std::u16string_view fileName,
                     TmvProgressProc progress) {
    (void)engine, (void)drawing, (void)stream, (void)fileName, (void)progress;
    return false;
}
