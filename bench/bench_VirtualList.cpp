// Benchmarks of a virtual list (LVS_OWNERDATA) of 100,000 rows: setting the row
// count, and scrolling from the top to the bottom one page at a time with a
// paint after each page, the host answering LVN_GETDISPINFO from the row number.
// The scroll runs three times: under a framework host (message map, ON_NOTIFY),
// under a plain Win32 window procedure, whose difference is the framework's
// share of the cost, and as the call list of a recording list of 100,000 calls
// (CZelDorvaneView over CZelDorvaneDoc), driven the same way on a list of the
// same size. The recording list is also timed opening its ".reclist" file as
// File Open does (the document reads every recording, the view shows the
// list), at 100,000 calls and at a million (over recordings of their own, made
// when that benchmark first runs), beside a native reference that reads the
// same list file and opens, reads and closes every header with POSIX calls on
// one thread; it reports the heap it holds per call once open and after the
// scroll. The program ends with the call list's cost per page beside the plain
// list's, and each open's time beside the native read's. Run through
// scripts/bench.sh.
#include "native/benchmark.h"

#include "BenchHeap.h"
#include "BenchRecordings.h"
#include "ChildFrm.h"
#include "ScoreFormManager.h"
#include "ZelDorvaneDoc.h"
#include "ZelDorvaneView.h"
#include "resource.h"
#include "tests/app/StoreTestFolders.h"
#include "tests/support/MdiScaffold.h"

#include "framework/File.h"
#include "framework/ListCtrl.h"
#include "framework/UnixPath.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

CWinApp theApp;

namespace {

const UINT kListId = 100;
const int kRows = 100000;
const int kMillion = 1000000;
// The list's size in both scrolls, so that a page holds as many rows.
const int kListWidth = 780;
const int kListHeight = 560;

long long g_nRequests = 0; // display-info requests answered, both hosts

// Fills one cell's text as the call-list view does: from the row alone.
void AnswerDispInfo(NMHDR* pNMHDR) {
    auto* pInfo = reinterpret_cast<NMLVDISPINFOA*>(pNMHDR);
    ++g_nRequests;
    if ((pInfo->item.mask & LVIF_TEXT) && pInfo->item.cchTextMax > 0)
        std::snprintf(pInfo->item.pszText, (size_t)pInfo->item.cchTextMax, "%08d %d",
                      pInfo->item.iItem, pInfo->item.iSubItem);
}

class CHostWnd : public CWnd {
protected:
    void OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult) {
        AnswerDispInfo(pNMHDR);
        *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHostWnd, CWnd)
ON_NOTIFY(LVN_GETDISPINFOA, kListId, &CHostWnd::OnGetDispInfo)
END_MESSAGE_MAP()

LRESULT CALLBACK RawHostProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == LVN_GETDISPINFOA) {
        AnswerDispInfo(reinterpret_cast<NMHDR*>(lParam));
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// A host with a virtual report list of four columns; bRawHost: the host is a
// plain Win32 window instead of a framework window.
struct Fixture {
    CHostWnd host;
    HWND hWndRaw = nullptr;
    CListCtrl list;

    bool Create(bool bRawHost) {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
        ::InitCommonControlsEx(&icc);
        CWnd* pParent = &host;
        if (bRawHost) {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = RawHostProc;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.lpszClassName = "ZmBenchRawHost";
            ::RegisterClassA(&wc);
            hWndRaw =
                ::CreateWindowExA(0, "ZmBenchRawHost", "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                  0, 800, 600, nullptr, nullptr, wc.hInstance, nullptr);
            pParent = CWnd::FromHandle(hWndRaw);
            if (pParent == nullptr)
                return false;
        } else if (!host.CreateEx(0, AfxRegisterWndClass(0), "bench",
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                  nullptr)) {
            return false;
        }
        RECT rc = {0, 0, kListWidth, kListHeight};
        if (!list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, rc, pParent, kListId))
            return false;
        for (int i = 0; i < 4; ++i)
            list.InsertColumn(i, "Column", LVCFMT_LEFT, 180);
        return true;
    }
    void Paint() {
        HWND hWnd = hWndRaw != nullptr ? hWndRaw : host.m_hWnd;
        ::RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    void Destroy() {
        list.DestroyWindow();
        if (hWndRaw != nullptr)
            ::DestroyWindow(hWndRaw);
        else
            host.DestroyWindow();
    }
};

void BM_VirtualListSetItemCount(benchmark::State& state) {
    Fixture f;
    if (!f.Create(false)) {
        state.SkipWithError("the list could not be created");
        return;
    }
    for (auto _ : state) {
        f.list.SetItemCountEx(kRows, LVSICF_NOINVALIDATEALL);
        f.Paint();
        f.list.SetItemCountEx(0);
    }
    f.Destroy();
}
BENCHMARK(BM_VirtualListSetItemCount)->Unit(benchmark::kMicrosecond);

// Scrolls the list from its top to its bottom one page at a time, as the
// scroll bar's page-down does, painting the host after each page; reports
// rows per page, requests per scroll and pages per second.
template <class PaintHost>
void ScrollTopToBottom(benchmark::State& state, CListCtrl& list, PaintHost paint) {
    const int nRows = list.GetItemCount();
    const int nPerPage = list.GetCountPerPage();
    long long nPages = 0;
    for (auto _ : state) {
        list.EnsureVisible(0, FALSE);
        paint();
        g_nRequests = 0;
        for (int nTop = 0; nTop < nRows; nTop += nPerPage) {
            list.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
            paint();
            ++nPages;
        }
        if (list.GetTopIndex() + nPerPage < nRows)
            state.SkipWithError("the scroll did not reach the bottom");
    }
    state.counters["rows_per_page"] = nPerPage;
    state.counters["dispinfo_per_scroll"] = (double)g_nRequests;
    state.counters["pages"] = benchmark::Counter((double)nPages, benchmark::Counter::kIsRate);
}

// state.range(0): 1 for the plain Win32 host.
void BM_VirtualListScrollTopToBottom(benchmark::State& state) {
    Fixture f;
    if (!f.Create(state.range(0) != 0)) {
        state.SkipWithError("the list could not be created");
        return;
    }
    f.list.SetItemCountEx(kRows, LVSICF_NOINVALIDATEALL);
    f.Paint();
    ScrollTopToBottom(state, f.list, [&f] { f.Paint(); });
    f.Destroy();
}
BENCHMARK(BM_VirtualListScrollTopToBottom)
    ->ArgName("raw_host")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// ---------------------------------------------------------------------------
// The call list of a recording list of 100,000 calls

CBenchRecordings* g_recordings = nullptr;
std::string g_listFile;                // a ".reclist" of every recording
CBenchRecordings* g_million = nullptr; // made when a list of a million calls first opens
std::string g_millionListFile;
CMdiScaffold* g_mdi = nullptr;
size_t g_heapBeforeOpen = 0;

double HeapPerCall(size_t heapNow) {
    return heapNow > g_heapBeforeOpen ? double(heapNow - g_heapBeforeOpen) / kRows : 0.0;
}

// Writes the list file as the document writes it.
bool WriteListFile(const CBenchRecordings& recordings, const std::string& path) {
    std::string text = "<root>\r\n";
    for (const std::string& recording : recordings.Paths())
        text += "   <rec>" + recording + "</rec>\r\n";
    text += "   <Folder></Folder>\r\n</root>\r\n";
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite))
        return false;
    file.Write(text.data(), static_cast<UINT>(text.size()));
    file.Close();
    return true;
}

// The recordings of a list of calls calls, and its file; false when they could
// not be made.
bool ListOf(int calls, const CBenchRecordings** ppRecordings, const std::string** ppFile) {
    if (calls == kRows) {
        *ppRecordings = g_recordings;
        *ppFile = &g_listFile;
        return true;
    }
    if (g_million->Paths().empty()) {
        if (!g_million->Make("zmbench-million", kMillion))
            return false;
        g_millionListFile = g_million->Folder() + "million.reclist";
        if (!WriteListFile(*g_million, g_millionListFile))
            return false;
    }
    *ppRecordings = g_million;
    *ppFile = &g_millionListFile;
    return true;
}

// Opens the list file as File Open does: the document reads it, the view
// shows it. Null when it did not open whole.
CZelDorvaneDoc* OpenList(const std::string& listFile, int calls) {
    auto* pDoc =
        dynamic_cast<CZelDorvaneDoc*>(g_mdi->m_pTemplate->OpenDocumentFile(listFile.c_str()));
    if (pDoc != nullptr && pDoc->GetRecordingCount() != calls) {
        pDoc->OnCloseDocument();
        return nullptr;
    }
    return pDoc;
}

CZelDorvaneView* ViewOf(CZelDorvaneDoc* pDoc) {
    POSITION pos = pDoc->GetFirstViewPosition();
    return pos != nullptr ? dynamic_cast<CZelDorvaneView*>(pDoc->GetNextView(pos)) : nullptr;
}

void PaintFrame() {
    ::RedrawWindow(g_mdi->m_hFrame, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// The heap counted per call is what the open list holds beyond the heap just
// before it opened.
void BM_CallListOpen(benchmark::State& state) {
    const int calls = static_cast<int>(state.range(0));
    const CBenchRecordings* pRecordings = nullptr;
    const std::string* pListFile = nullptr;
    if (!ListOf(calls, &pRecordings, &pListFile)) {
        state.SkipWithError("the recordings could not be made");
        return;
    }
    double perCall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t heapBefore = HeapBytesInUse();
        state.ResumeTiming();
        CZelDorvaneDoc* pDoc = OpenList(*pListFile, calls);
        if (pDoc == nullptr) {
            state.SkipWithError("the list did not open whole");
            break;
        }
        PaintFrame();
        state.PauseTiming();
        const size_t heapOpen = HeapBytesInUse();
        perCall = heapOpen > heapBefore ? double(heapOpen - heapBefore) / calls : 0.0;
        pDoc->OnCloseDocument();
        state.ResumeTiming();
    }
    state.counters["heap_bytes_per_call"] = perCall;
}
BENCHMARK(BM_CallListOpen)
    ->ArgName("calls")
    ->Arg(kRows)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_CallListOpen)
    ->ArgName("calls")
    ->Arg(kMillion)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// The native reference of the open: the list file read whole, and every
// recording it names opened in its folder, its header read and closed, with
// POSIX calls on one thread.
void BM_NativeListRead(benchmark::State& state) {
    const int calls = static_cast<int>(state.range(0));
    const CBenchRecordings* pRecordings = nullptr;
    const std::string* pListFile = nullptr;
    std::string unixList;
    if (!ListOf(calls, &pRecordings, &pListFile) ||
        !UnixPathFromWindows(pListFile->c_str(), unixList)) {
        state.SkipWithError("the recordings could not be made");
        return;
    }
    static const char kOpen[] = "<rec>", kClose[] = "</rec>";
    char header[CBenchRecordings::kHeaderSize];
    for (auto _ : state) {
        std::string text;
        const int list = open(unixList.c_str(), O_RDONLY | O_CLOEXEC);
        char block[65536];
        ssize_t got = 0;
        while (list >= 0 && (got = read(list, block, sizeof block)) > 0)
            text.append(block, static_cast<size_t>(got));
        if (list >= 0)
            close(list);
        const int folder = open(pRecordings->UnixFolder().c_str(), O_RDONLY | O_DIRECTORY);
        int found = 0;
        for (size_t at = text.find(kOpen); at != std::string::npos && folder >= 0;
             at = text.find(kOpen, at)) {
            at += sizeof kOpen - 1;
            const size_t end = text.find(kClose, at);
            if (end == std::string::npos)
                break;
            const size_t name = text.rfind('\\', end) + 1;
            const std::string file = text.substr(name, end - name);
            const int fd = openat(folder, file.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0 && read(fd, header, sizeof header) == static_cast<ssize_t>(sizeof header))
                ++found;
            if (fd >= 0)
                close(fd);
            at = end;
        }
        if (folder >= 0)
            close(folder);
        if (found != calls) {
            state.SkipWithError("the read did not read every header");
            break;
        }
    }
}
BENCHMARK(BM_NativeListRead)
    ->ArgName("calls")
    ->Arg(kRows)
    ->Arg(kMillion)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// The call list is made as large as the plain list, so that a page holds as
// many rows.
void BM_CallListScrollTopToBottom(benchmark::State& state) {
    CZelDorvaneDoc* pDoc = OpenList(g_listFile, kRows);
    CZelDorvaneView* pView = pDoc != nullptr ? ViewOf(pDoc) : nullptr;
    if (pView == nullptr) {
        state.SkipWithError("the list did not open whole");
        if (pDoc != nullptr)
            pDoc->OnCloseDocument();
        return;
    }
    CListCtrl& list = pView->GetList();
    list.SetWindowPos(nullptr, 0, 0, kListWidth, kListHeight, SWP_NOMOVE | SWP_NOZORDER);
    PaintFrame();
    ScrollTopToBottom(state, list, [] { PaintFrame(); });
    state.counters.erase("dispinfo_per_scroll");
    state.counters["heap_bytes_per_call"] = HeapPerCall(HeapBytesInUse());
    pDoc->OnCloseDocument();
}
BENCHMARK(BM_CallListScrollTopToBottom)->Unit(benchmark::kMillisecond)->Iterations(1);

// Prints as usual and keeps the time per page of each scroll for the
// comparison at the end.
class CPageReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto it = run.counters.find("pages");
            if (it != run.counters.end() && it->second.value > 0 && !run.error_occurred)
                m_msPerPage[run.benchmark_name()] = 1000.0 / it->second.value;
            if (!run.error_occurred && run.iterations > 0)
                m_msPerRun[run.benchmark_name().substr(0, run.benchmark_name().find("/iter"))] =
                    run.GetAdjustedRealTime();
        }
    }
    void PrintComparison() const {
        const auto list = m_msPerPage.find("BM_CallListScrollTopToBottom/iterations:1");
        const auto plain =
            m_msPerPage.find("BM_VirtualListScrollTopToBottom/raw_host:1/iterations:1");
        if (list != m_msPerPage.end() && plain != m_msPerPage.end())
            std::printf("call list / plain list: %.1f / %.1f ms a page = %.2f\n", list->second,
                        plain->second, list->second / plain->second);
        for (int calls : {kRows, kMillion}) {
            const std::string arg = "/calls:" + std::to_string(calls);
            const auto open = m_msPerRun.find("BM_CallListOpen" + arg);
            const auto native = m_msPerRun.find("BM_NativeListRead" + arg);
            if (open != m_msPerRun.end() && native != m_msPerRun.end() && native->second > 0)
                std::printf("list open of %d calls / native read: %.0f / %.0f ms, "
                            "ours_per_native=%.2f\n",
                            calls, open->second, native->second, open->second / native->second);
        }
    }

private:
    std::map<std::string, double> m_msPerPage;
    std::map<std::string, double> m_msPerRun; // ms, by name without the iterations
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int result = 1;
    CBenchRecordings recordings;
    CBenchRecordings million;
    g_million = &million;
    {
        CStoreTestFolders folders("ZMBenchVirtualList");
        g_recordings = &recordings;
        CMdiScaffold mdi;
        g_mdi = &mdi;
        const bool made = recordings.Make("zmbench-list", kRows);
        g_listFile = recordings.Folder() + "calls.reclist";
        if (!made || !WriteListFile(recordings, g_listFile)) {
            std::fprintf(stderr, "bench_VirtualList: the recordings could not be made in %s\n",
                         recordings.Folder().c_str());
        } else if (!mdi.SetUp(new CDocManager, IDR_ZELTYPE, RUNTIME_CLASS(CZelDorvaneDoc),
                              RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CZelDorvaneView),
                              new CMDIFrameWnd, IDR_MAINFRAME, CSize(1000, 800))) {
            std::fprintf(stderr, "bench_VirtualList: the main frame could not be made\n");
        } else {
            // No score forms: the store counts as loaded without a file.
            CScoreFormManager* pForms = CScoreFormManager::GetInstance();
            pForms->SetFolder(recordings.ScoreFolder().c_str());
            pForms->Load((recordings.ScoreFolder() + "no-forms.xml").c_str());
            g_heapBeforeOpen = HeapBytesInUse();
            CPageReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            reporter.PrintComparison();
            result = 0;
        }
        mdi.TearDown();
        CScoreFormManager::DeleteInstance();
        CSettings::DeleteInstance();
    }
    recordings.Remove();
    million.Remove();
    benchmark::Shutdown();
    return result;
}
