// Building and sorting the write tree of an ISO image for one folder of recordings named by
// user and date, which all share one 8.3 name: 1,000, 10,000 and 50,000 of
// them. The time should grow about in proportion to the count. The lines that
// report each renamed name go to the null device while the tree is built, so
// that the terminal shows only the timings (their cost is still counted).
#include "native/benchmark.h"

#include "IsoTestTrees.h"
#include "IsoVolume.h"
#include "IsoWriteTree.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Standard output sent to the null device while the object lives.
class CQuietOutput {
public:
    CQuietOutput() {
        std::fflush(stdout);
        m_saved = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~CQuietOutput() {
        std::fflush(stdout);
        dup2(m_saved, 1);
        close(m_saved);
    }
    CQuietOutput(const CQuietOutput&) = delete;
    CQuietOutput& operator=(const CQuietOutput&) = delete;

private:
    int m_saved = -1;
};

void BM_IsoWriteTree_CollidingRecordings(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    IsoDirectory folder;
    IsoNode** tail = &folder.firstChild;
    for (int index = 0; index < count; ++index) {
        IsoFile* file = new IsoFile;
        file->name = IsoTrees::RecordingName(1, index);
        file->mode = kIsoModeDefaultFile;
        file->size = 4096;
        file->sourcePath = "C:\\recordings\\" + file->name;
        *tail = file;
        tail = &file->next;
    }
    CQuietOutput quiet;
    for (auto _ : state) {
        IsoWriteDirectory tree;
        if (IsoBuildWriteTree(&folder, &tree, 7) != 1) {
            state.SkipWithError("IsoBuildWriteTree failed");
            break;
        }
        IsoSortTree(&tree, kIsoName9660);
        benchmark::DoNotOptimize(tree.firstChild);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(BM_IsoWriteTree_CollidingRecordings)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);
