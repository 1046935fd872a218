// Benchmarks of the application's stores at sizes far beyond their usual tens
// of records: a hot-list store of 10,000 call links in 100 lists loaded from
// "hotlist.xml", walked list by list (FindFirst/FindNext), looked up record by
// record (GetEntry) and saved; a phone book of 100,000 rows imported from a
// CSV file, with its copy to "phonebook.csv"; and the annotate dialog opened
// over a "Comments.txt" of 200,000 predefined comments. Every query of the
// tree stores is a linear scan, so a lookup costs in proportion to the store's
// size. Items per second are records (rows, lookups, comments) per second. Run
// through scripts/bench.sh.
#include "native/benchmark.h"

#include "AnnotateDlg.h"
#include "HotLists.h"
#include "PhoneBook.h"
#include "resource.h"
#include "tests/app/StoreTestFolders.h"

#include "framework/WinApp.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

CWinApp theApp;

namespace {

const int kLists = 100;
const int kLinksPerList = 100;
const int kLinks = kLists * kLinksPerList;
const int kPhoneRows = 100000;
const int kComments = 200000;

// The root group 0, lists 1..kLists below it, and each list's links below it,
// named as the player names them.
CHotLists* FilledHotLists() {
    delete CHotLists::GetInstance();
    CHotLists* store = CHotLists::GetInstance();
    store->AddEntry({0, -1, "Links to Recordings...", "", 1});
    for (int list = 1; list <= kLists; ++list) {
        char name[32];
        std::snprintf(name, sizeof(name), "Review %d", list);
        store->AddEntry({list, 0, name, "", 1});
    }
    int id = kLists + 1;
    for (int list = 1; list <= kLists; ++list) {
        for (int link = 0; link < kLinksPerList; ++link, ++id) {
            char name[64], target[128];
            std::snprintf(name, sizeof(name), "Call %05d.zel", id);
            std::snprintf(target, sizeof(target), "D:\\Recordings & Calls\\Line %d\\%s", list,
                          name);
            store->AddEntry({id, list, name, target, 0});
        }
    }
    return store;
}

void BM_HotListLoad(benchmark::State& state) {
    CStoreTestFolders folders("ZMBenchStores");
    if (!FilledHotLists()->Save().saved)
        state.SkipWithError("the hot lists were not saved");
    for (auto _ : state) {
        delete CHotLists::GetInstance();
        CHotLists::GetInstance()->Load();
    }
    if (CHotLists::GetInstance()->GetCount() != 1 + kLists + kLinks)
        state.SkipWithError("the hot lists did not load whole");
    state.SetItemsProcessed(state.iterations() * (1 + kLists + kLinks));
    delete CHotLists::GetInstance();
}
BENCHMARK(BM_HotListLoad)->Unit(benchmark::kMillisecond);

// Every list's links, as a tree fills each list on its first expansion.
void BM_HotListChildrenWalk(benchmark::State& state) {
    CHotLists* store = FilledHotLists();
    int visited = 0;
    for (auto _ : state) {
        visited = 0;
        for (int list = 1; list <= kLists; ++list) {
            for (CHotLists::HOTLISTENTRY* e = store->FindFirst(list, CHotLists::FIND_BY_PARENT); e;
                 e = store->FindNext(list, CHotLists::FIND_BY_PARENT))
                ++visited;
        }
        benchmark::DoNotOptimize(visited);
    }
    if (visited != kLinks)
        state.SkipWithError("the walk missed links");
    state.SetItemsProcessed(state.iterations() * kLinks);
    delete store;
}
BENCHMARK(BM_HotListChildrenWalk)->Unit(benchmark::kMillisecond);

// Every link looked up by its ID, as a tree does for each item it shows.
void BM_HotListGetEntry(benchmark::State& state) {
    CHotLists* store = FilledHotLists();
    for (auto _ : state) {
        for (int id = kLists + 1; id <= kLists + kLinks; ++id)
            benchmark::DoNotOptimize(store->GetEntry(id));
    }
    state.SetItemsProcessed(state.iterations() * kLinks);
    delete store;
}
BENCHMARK(BM_HotListGetEntry)->Unit(benchmark::kMillisecond);

void BM_HotListSave(benchmark::State& state) {
    CStoreTestFolders folders("ZMBenchStores");
    CHotLists* store = FilledHotLists();
    for (auto _ : state) {
        if (!store->Save().saved)
            state.SkipWithError("the hot lists were not saved");
    }
    state.SetItemsProcessed(state.iterations() * (1 + kLists + kLinks));
    delete store;
}
BENCHMARK(BM_HotListSave)->Unit(benchmark::kMillisecond);

void BM_PhoneBookImport(benchmark::State& state) {
    CStoreTestFolders folders("ZMBenchStores");
    CTempFolder files;
    std::string csv = "Name,Number\r\n";
    for (int row = 0; row < kPhoneRows; ++row) {
        char line[64];
        std::snprintf(line, sizeof(line), "\"Caller %06d\",9555%07d\r\n", row, row);
        csv += line;
    }
    const std::string path = files.File("phonebook-import.csv");
    if (!WriteWholeFile(path, csv))
        state.SkipWithError("the CSV file was not written");
    CPhoneBook* book = CPhoneBook::GetInstance();
    for (auto _ : state) {
        if (book->ImportCsv(path.c_str()) != kPhoneRows)
            state.SkipWithError("the import did not read every row");
    }
    state.SetItemsProcessed(state.iterations() * kPhoneRows);
    delete book;
}
BENCHMARK(BM_PhoneBookImport)->Unit(benchmark::kMillisecond);

// A "Comments.txt" of kComments lines in a configuration folder of the run's
// own, and a host window for the dialog; the run fails without them.
class CCommentsFile {
public:
    explicit CCommentsFile(benchmark::State& state) {
        char company[64];
        std::snprintf(company, sizeof(company), "ZMBenchAnnotate-%lu",
                      static_cast<unsigned long>(GetCurrentProcessId()));
        m_company = company;
        CKWSysUtils* utils = CKWSysUtils::GetInstance();
        utils->SetNames(company, "ZelMoxel");
        m_folder = std::string(utils->GetConfigurationFolder(true));
        std::string text;
        for (int line = 0; line < kComments; ++line) {
            char comment[64];
            std::snprintf(comment, sizeof(comment), "Predefined comment number %06d", line);
            m_lines.push_back(comment);
            text += comment;
            text += "\r\n";
        }
        if (!WriteWholeFile(m_folder + "Comments.txt", text) ||
            !m_host.CreateEx(0, AfxRegisterWndClass(0), "Annotate host", WS_OVERLAPPEDWINDOW,
                             CRect(0, 0, 300, 200), nullptr, 0))
            state.SkipWithError("no Comments.txt or no host window");
    }
    ~CCommentsFile() {
        m_host.DestroyWindow();
        RemoveFolderTree(m_folder.substr(0, m_folder.find(m_company) + m_company.size()));
    }

    std::vector<std::string> m_lines;
    CWnd m_host;

private:
    std::string m_company;
    std::string m_folder;
};

int ListedComments(CAnnotateDlg& dlg) {
    return static_cast<int>(dlg.SendDlgItemMessage(IDC_PREDEFINED_COMMENTS, CB_GETCOUNT));
}

// The dialog as the annotate command opens it, its drop-down list filled from
// the file each time: until it is there to use...
void BM_AnnotateDlgOpen(benchmark::State& state) {
    CCommentsFile file(state);
    for (auto _ : state) {
        CAnnotateDlg dlg;
        if (!dlg.Create(IDD_ANNOTATE, &file.m_host) || ListedComments(dlg) == 0)
            state.SkipWithError("the dialog listed no comment");
        state.PauseTiming();
        dlg.DestroyWindow();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AnnotateDlgOpen)->Unit(benchmark::kMillisecond);

// ... and until its list holds every comment, its messages run as the modal
// loop runs them.
void BM_AnnotateDlgListsAll(benchmark::State& state) {
    CCommentsFile file(state);
    for (auto _ : state) {
        CAnnotateDlg dlg;
        if (!dlg.Create(IDD_ANNOTATE, &file.m_host))
            state.SkipWithError("no dialog");
        MSG msg;
        while (ListedComments(dlg) < kComments && ::GetMessageA(&msg, nullptr, 0, 0) > 0) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        state.PauseTiming();
        dlg.DestroyWindow();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kComments);
}
BENCHMARK(BM_AnnotateDlgListsAll)->Unit(benchmark::kMillisecond);

// The anchor: a bare combo box of the dialog's style filled with the same
// texts in one go, without drawing: what listing them all costs under Wine.
void BM_ComboBoxFill(benchmark::State& state) {
    CCommentsFile file(state);
    for (auto _ : state) {
        HWND hCombo = ::CreateWindowExA(
            0, "COMBOBOX", "",
            WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | CBS_NOINTEGRALHEIGHT, 0, 0,
            200, 200, file.m_host.m_hWnd, nullptr, nullptr, nullptr);
        ::SendMessageA(hCombo, WM_SETREDRAW, FALSE, 0);
        for (const std::string& line : file.m_lines)
            ::SendMessageA(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        ::SendMessageA(hCombo, WM_SETREDRAW, TRUE, 0);
        if (::SendMessageA(hCombo, CB_GETCOUNT, 0, 0) != kComments)
            state.SkipWithError("the combo box did not take every text");
        state.PauseTiming();
        ::DestroyWindow(hCombo);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kComments);
}
BENCHMARK(BM_ComboBoxFill)->Unit(benchmark::kMillisecond);

} // namespace
