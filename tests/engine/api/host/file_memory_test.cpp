// Drawings as memory images (vzDrwSaveMem, vzDrwLoadMem), copies (vzDrwCopy) and the callback functions.

#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "file_test_util.h"
#include "support/test_child_process.h"

using namespace file_test;
namespace fs = std::filesystem;

namespace {

// A copy of an image in memory that ends where a page the process may not touch begins, so that reading
// past the copy faults in every build. The pages come from the system, never from a buffer an earlier
// vzDrwSaveMem wrote, so the engine takes the copy for an image it does not know.
class GuardedImage {
public:
    explicit GuardedImage(const std::string& bytes) {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        const size_t dataPages = (bytes.size() + page - 1) / page;
        length_ = (dataPages + 1) * page;
        void* base = mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED)
            return;
        base_ = static_cast<char*>(base);
        char* guard = base_ + dataPages * page;
        if (mprotect(guard, page, PROT_NONE) != 0)
            return;
        data_ = guard - bytes.size();
        std::memcpy(data_, bytes.data(), bytes.size());
    }
    ~GuardedImage() {
        if (base_)
            munmap(base_, length_);
    }
    GuardedImage(const GuardedImage&) = delete;
    GuardedImage& operator=(const GuardedImage&) = delete;

    char* data() const { return data_; }  // null when the pages could not be had

private:
    char* base_ = nullptr;
    char* data_ = nullptr;
    size_t length_ = 0;
};

}  // namespace

TEST_F(HostTest, MemoryImageIsTheDrawingFileAndLoadsBack) {
    FillDrawing(drawing, model);
    const int size = vzDrwSaveMem(drawing, nullptr, 0);
    EXPECT_EQ(vzGetErrorCode(), 0);
    ASSERT_GT(size, 8);
    std::vector<char> buffer(static_cast<size_t>(size), '\x55');
    ASSERT_EQ(vzDrwSaveMem(drawing, buffer.data(), size), size);

    // Without a view there is no preview, so the image is byte for byte the file the drawing saves.
    const fs::path path = TempDir() / "same.vzd";
    ASSERT_EQ(vzDrwSave(drawing, U16(path).c_str(), 0, nullptr), 1);
    EXPECT_EQ(ReadBytes(path), std::string(buffer.data(), static_cast<size_t>(size - 8)));

    HANDLE other = vzCreateDrawing();
    vzPropPutStr(other, VZ_PROP_DRW_FILENAME, u"/x/named.vzd");
    ASSERT_EQ(vzDrwLoadMem(other, buffer.data(), nullptr), 1);
    EXPECT_EQ(vzGetErrorCode(), 0);
    ExpectFilled(other);
    EXPECT_EQ(Text(vzPropGetStr(other, VZ_PROP_DRW_FILENAME)), u"");
    vzDeleteDrawing(other);
}

TEST_F(HostTest, MemoryImageInATooSmallBufferIsCutAndRefused) {
    FillDrawing(drawing, model);
    const int size = vzDrwSaveMem(drawing, nullptr, 0);
    ASSERT_GT(size, 8);
    const size_t imageSize = static_cast<size_t>(size - 8);
    std::vector<char> full(static_cast<size_t>(size), '\x55');
    ASSERT_EQ(vzDrwSaveMem(drawing, full.data(), size), size);
    // The writer needs room beyond the image: a buffer of exactly the image's size gets all but the last
    // piece, and the result still tells the size to allocate.
    std::vector<char> exact(imageSize, '\x55');
    EXPECT_EQ(vzDrwSaveMem(drawing, exact.data(), static_cast<int>(imageSize)), size);
    EXPECT_EQ(std::string(exact.data(), imageSize - 1), std::string(full.data(), imageSize - 1));
    EXPECT_EQ(exact[imageSize - 1], '\x55');
    EXPECT_NE(full[imageSize - 1], '\x55');

    // An image cut short of its contents is refused, and the drawing emptied.
    std::vector<char> half(imageSize / 2);
    EXPECT_EQ(vzDrwSaveMem(drawing, half.data(), static_cast<int>(half.size())), size);
    HANDLE other = vzCreateDrawing();
    vzBlockAddLine(vzPropGetHandle(other, VZ_PROP_DRW_BLOCK_MODEL), 0, 0, 1, 1);
    EXPECT_EQ(vzDrwLoadMem(other, half.data(), nullptr), 0);
    EXPECT_EQ(vzGetErrorCode(), 5);
    EXPECT_EQ(Text(vzGetErrorStr()), u"Can't load from memory");
    ExpectEmptyDefault(other);
    vzDeleteDrawing(other);
}

TEST_F(HostTest, LoadMemRefusesNullAndWrongHandles) {
    vzBlockAddLine(model, 0, 0, 1, 1);
    EXPECT_EQ(vzDrwLoadMem(drawing, nullptr, nullptr), 0);
    EXPECT_EQ(vzGetErrorCode(), 5);
    EXPECT_EQ(Text(vzGetErrorStr()), u"Can't load from memory");
    ExpectEmptyDefault(drawing);

    HANDLE source = vzCreateDrawing();
    FillDrawing(source, vzPropGetHandle(source, VZ_PROP_DRW_BLOCK_MODEL));
    const int size = vzDrwSaveMem(source, nullptr, 0);
    std::vector<char> image(static_cast<size_t>(size));
    ASSERT_EQ(vzDrwSaveMem(source, image.data(), size), size);
    EXPECT_EQ(vzDrwLoadMem(drawing, image.data(), nullptr), 1);
    EXPECT_EQ(Text(vzGetErrorStr()), u"");
    vzDeleteDrawing(source);

    HANDLE freed = vzCreateDrawing();
    vzDeleteDrawing(freed);
    for (HANDLE bad : {static_cast<HANDLE>(nullptr), freed, model}) {
        EXPECT_EQ(vzDrwLoadMem(bad, image.data(), nullptr), 0);
        EXPECT_EQ(vzGetErrorCode(), 1);
        EXPECT_EQ(vzDrwSaveMem(bad, nullptr, 0), 0);
        EXPECT_EQ(vzGetErrorCode(), 1);
    }
}

// A copy of an image (kept in a database, read back after a restart) carries no length: it is read as far as
// its own structure goes, which for a whole image is exactly its bytes (a read beyond the copy would fault).
// Saved again, the drawing writes the same image.
TEST_F(HostTest, CopyOfAMemoryImageLoadsAfterTheOriginalIsFreed) {
    FillDrawing(drawing, model);
    const int size = vzDrwSaveMem(drawing, nullptr, 0);
    ASSERT_GT(size, 8);
    const size_t imageSize = static_cast<size_t>(size - 8);
    auto original = std::make_unique<char[]>(static_cast<size_t>(size));
    ASSERT_EQ(vzDrwSaveMem(drawing, original.get(), size), size);
    const std::string image(original.get(), imageSize);
    GuardedImage copy(image);
    ASSERT_NE(copy.data(), nullptr);
    original.reset();

    HANDLE other = vzCreateDrawing();
    ASSERT_EQ(vzDrwLoadMem(other, copy.data(), nullptr), 1);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(Text(vzGetErrorStr()), u"");
    ExpectFilled(other);
    std::vector<char> again(static_cast<size_t>(size));
    ASSERT_EQ(vzDrwSaveMem(other, again.data(), size), size);
    EXPECT_EQ(std::string(again.data(), imageSize), image);

    // A copy whose structure shows damage is refused, and the drawing emptied.
    copy.data()[0] = 'X';
    EXPECT_EQ(vzDrwLoadMem(other, copy.data(), nullptr), 0);
    EXPECT_EQ(vzGetErrorCode(), 5);
    EXPECT_EQ(Text(vzGetErrorStr()), u"Can't load from memory");
    ExpectEmptyDefault(other);
    vzDeleteDrawing(other);
}

namespace {

// Names the image file for the run of the test program that loads it in a process of its own.
constexpr char kImageFileVariable[] = "VZ_TEST_MEMORY_IMAGE_FILE";

// Runs this test program again, only `test`, with `variable`=`value` added to the environment; its exit
// status, or -1 when it could not run.
int RunTestInChildProcess(const char* test, const char* variable, const std::string& value) {
    const pid_t pid = SpawnTestChild(test, variable, value);
    if (pid < 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace

// An image from another process: written to a file, read into memory by a process that never saw it made,
// and handed to vzDrwLoadMem there. The other process saves the drawing again beside the file.
TEST_F(HostTest, MemoryImageFromAnotherProcessLoads) {
    FillDrawing(drawing, model);
    const int size = vzDrwSaveMem(drawing, nullptr, 0);
    ASSERT_GT(size, 8);
    std::vector<char> buffer(static_cast<size_t>(size));
    ASSERT_EQ(vzDrwSaveMem(drawing, buffer.data(), size), size);
    const fs::path file = TempDir() / "image.bin";
    WriteBytes(file, std::string(buffer.data(), static_cast<size_t>(size - 8)));

    ASSERT_EQ(RunTestInChildProcess("HostTest.MemoryImageFromAnotherProcessChild", kImageFileVariable,
                                    file.string()),
              0);
    EXPECT_EQ(ReadBytes(fs::path(file) += ".again"), ReadBytes(file));
}

// The other process of the test above; skipped when the test program runs on its own.
TEST_F(HostTest, MemoryImageFromAnotherProcessChild) {
    const char* name = std::getenv(kImageFileVariable);
    if (!name)
        GTEST_SKIP() << "runs as the other process of MemoryImageFromAnotherProcessLoads";
    const fs::path file(name);
    const std::string bytes = ReadBytes(file);
    ASSERT_FALSE(bytes.empty());
    const GuardedImage image(bytes);
    ASSERT_NE(image.data(), nullptr);
    ASSERT_EQ(vzDrwLoadMem(drawing, image.data(), nullptr), 1);
    ExpectFilled(drawing);
    const int size = vzDrwSaveMem(drawing, nullptr, 0);
    ASSERT_GT(size, 8);
    std::vector<char> again(static_cast<size_t>(size));
    ASSERT_EQ(vzDrwSaveMem(drawing, again.data(), size), size);
    WriteBytes(fs::path(file) += ".again", std::string(again.data(), static_cast<size_t>(size - 8)));
}

TEST_F(HostTest, CutAndOverwrittenMemoryImagesAreRefusedWithoutHarm) {
    FillDrawing(drawing, model);
    const int size = vzDrwSaveMem(drawing, nullptr, 0);
    ASSERT_GT(size, 100);
    HANDLE target = vzCreateDrawing();
    // Images cut by buffers too small: every one refused.
    for (int cut = 1; cut < size - 8; cut += (cut < 200 ? 1 : 5)) {
        std::vector<char> buffer(static_cast<size_t>(cut));
        ASSERT_EQ(vzDrwSaveMem(drawing, buffer.data(), cut), size) << cut;
        ASSERT_EQ(vzDrwLoadMem(target, buffer.data(), nullptr), 0) << cut;
        ASSERT_EQ(vzGetErrorCode(), 5);
    }
    // Images overwritten after they were made: loaded or refused, never read beyond their buffer.
    std::vector<char> buffer(static_cast<size_t>(size));
    ASSERT_EQ(vzDrwSaveMem(drawing, buffer.data(), size), size);
    const std::vector<char> good = buffer;
    for (size_t at = 8; at + 1 < good.size(); at += 3) {
        buffer = good;
        buffer[at] = static_cast<char>(0xFF);
        buffer[at + 1] = static_cast<char>(at % 2 ? 0x7F : 0x00);
        const BOOL loaded = vzDrwLoadMem(target, buffer.data(), nullptr);
        HANDLE m = vzPropGetHandle(target, VZ_PROP_DRW_BLOCK_MODEL);
        ASSERT_NE(m, nullptr) << at;
        if (!loaded) {
            ASSERT_EQ(vzPropGetInt(m, VZ_PROP_BLOCK_NENTS), 0) << at;
        }
    }
    vzDeleteDrawing(target);
}

TEST_F(HostTest, CopyGivesTheTargetTheSourceWithANewIdentifier) {
    FillDrawing(drawing, model);
    HANDLE target = vzCreateDrawing();
    vzBlockAddLine(vzPropGetHandle(target, VZ_PROP_DRW_BLOCK_MODEL), 7, 7, 8, 8);
    ASSERT_EQ(vzDrwCopy(target, drawing), 1);
    EXPECT_EQ(vzGetErrorCode(), 0);
    ExpectFilled(target);
    EXPECT_NE(Text(vzPropGetStr(target, VZ_PROP_DRW_UID)), Text(vzPropGetStr(drawing, VZ_PROP_DRW_UID)));
    // A drawing copied onto itself stays as it was.
    ASSERT_EQ(vzDrwCopy(drawing, drawing), 1);
    ExpectFilled(drawing);

    // The code tells about the source only; either bad handle gives 0.
    HANDLE freed = vzCreateDrawing();
    vzDeleteDrawing(freed);
    EXPECT_EQ(vzDrwCopy(target, nullptr), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzDrwCopy(target, freed), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzDrwCopy(nullptr, drawing), 0);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(vzDrwCopy(model, drawing), 0);
    EXPECT_EQ(vzGetErrorCode(), 0);
    ExpectFilled(target);
    vzDeleteDrawing(target);
}

TEST_F(HostTest, CallbackFunctionsDoNothing) {
    vzDrwNew(nullptr, nullptr, nullptr);  // code 1
    EXPECT_EQ(vzDrwSaveCB(drawing), 0);
    EXPECT_EQ(vzDrwLoadCB(drawing, reinterpret_cast<void*>(&vzGetErrorCode)), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);  // left as it was
    EXPECT_EQ(vzPropGetInt(model, VZ_PROP_BLOCK_NENTS), 0);
}
