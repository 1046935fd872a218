// Tests of CLabelEditTreeCtrl's edits against deletions: the control keeps
// its edit box over the edited item and writes the label into that item at
// the edit's end, so a deletion that takes the item ends the edit first, the
// typed label kept, and one elsewhere leaves it running; what waits for the
// end of an edit runs once the control has taken its box down. An edit box
// lives as long as its tree has the focus, so these are Focus tests.
#include "native/gtest.h"

#include "LabelEditTreeCtrl.h"
#include "resource.h"

#include "tests/app/SmallDialogsTestKit.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/UiScript.h"

#include "framework/Edit.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

CAnsweringApp theApp;

using smalldlg::CHostWnd;

// A tree of names: each item's data is the index of its name, which a label
// edit renames.
class CNamesTree : public CLabelEditTreeCtrl {
public:
    HTREEITEM Add(const char* pszName, HTREEITEM hParent = TVI_ROOT) {
        m_names.push_back(pszName);
        HTREEITEM hItem = InsertItem(pszName, hParent);
        SetItemData(hItem, m_names.size() - 1);
        Expand(hParent == TVI_ROOT ? hItem : hParent, TVE_EXPAND);
        return hItem;
    }

    std::vector<std::string> m_names;
    // Whether an edit box was open at each call of OnLabelEditEnded.
    std::vector<bool> m_endedWithBox;

protected:
    UINT GetAcceleratorId() const override { return IDR_TREE_ACCEL; }
    BOOL StoreItemLabel(HTREEITEM hItem, LPCTSTR lpszText) override {
        m_names[GetItemData(hItem)] = lpszText;
        return TRUE;
    }
    void OnLabelEditEnded() override { m_endedWithBox.push_back(GetEditControl() != nullptr); }
};

class LabelEditTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_host.Make("label edit tree test", CRect(100, 100, 420, 420)));
        ASSERT_TRUE(m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS |
                                      TVS_HASLINES | TVS_LINESATROOT,
                                  CRect(0, 0, 300, 300), &m_host, 100));
        m_hRoot = m_tree.Add("root");
        m_hGroup = m_tree.Add("group", m_hRoot);
        m_hEdited = m_tree.Add("edited", m_hGroup);
        m_hSibling = m_tree.Add("sibling", m_hGroup);
        m_host.SetForegroundWindow();
        PumpPending();
    }
    void TearDown() override {
        if (m_tree.m_hWnd != nullptr)
            m_tree.DestroyWindow();
        if (m_host.m_hWnd != nullptr)
            m_host.DestroyWindow();
    }

    // Edits the item's label and types text into the edit box.
    void EditTyping(HTREEITEM hItem, const char* pszText) {
        m_tree.EditNewItem(hItem);
        ASSERT_TRUE(m_tree.IsEditing());
        CEdit* pEdit = m_tree.GetEditControl();
        ASSERT_NE(pEdit, nullptr);
        pEdit->SetWindowText(pszText);
    }

    CHostWnd m_host;
    CNamesTree m_tree;
    HTREEITEM m_hRoot = nullptr, m_hGroup = nullptr, m_hEdited = nullptr, m_hSibling = nullptr;
};

// Which item a test deletes while the label of "edited" (below "group", below
// "root") is edited, and whether that takes the edited item.
struct SDeletion {
    const char* name;
    enum { EDITED, GROUP, EVERY, SIBLING } deleted;
    bool takesEdited;
};

void PrintTo(const SDeletion& deletion, std::ostream* os) {
    *os << deletion.name;
}

class LabelEditTreeDeletionTest : public LabelEditTreeTest,
                                  public ::testing::WithParamInterface<SDeletion> {
protected:
    HTREEITEM Deleted() const {
        switch (GetParam().deleted) {
        case SDeletion::EDITED:
            return m_hEdited;
        case SDeletion::GROUP:
            return m_hGroup;
        case SDeletion::EVERY:
            return TVI_ROOT;
        default:
            return m_hSibling;
        }
    }
};

// The edit box over a deleted item wrote the label into freed memory at the
// edit's end: into the root that took the memory, or into nothing, bringing
// the thread down.
TEST_P(LabelEditTreeDeletionTest, ADeletionThatTakesTheEditedItemEndsTheEditFirstFocus) {
    const bool takesEdited = GetParam().takesEdited;
    EditTyping(m_hEdited, "typed");
    ASSERT_TRUE(m_tree.DeleteItem(Deleted()));
    EXPECT_EQ(m_tree.IsEditing() != FALSE, !takesEdited);
    EXPECT_EQ(m_tree.GetEditControl() != nullptr, !takesEdited);
    if (!takesEdited) {
        EXPECT_EQ(m_tree.m_names[2], "edited");
        m_tree.EndEditLabelNow(FALSE);
    }
    EXPECT_EQ(m_tree.m_names, (std::vector<std::string>{"root", "group", "typed", "sibling"}));
    EXPECT_FALSE(m_tree.IsEditing());
}

INSTANTIATE_TEST_SUITE_P(Deletions, LabelEditTreeDeletionTest,
                         ::testing::Values(SDeletion{"TheEditedItem", SDeletion::EDITED, true},
                                           SDeletion{"ItsGroup", SDeletion::GROUP, true},
                                           SDeletion{"EveryItem", SDeletion::EVERY, true},
                                           SDeletion{"ItsSibling", SDeletion::SIBLING, false}),
                         [](const ::testing::TestParamInfo<SDeletion>& info) {
                             return std::string(info.param.name);
                         });

// What waits for an edit's end runs after the control has taken its edit box
// down, once an edit; not while a new edit runs.
TEST_F(LabelEditTreeTest, WhatWaitsForTheEditsEndRunsOnceTheBoxIsDownFocus) {
    EditTyping(m_hEdited, "first");
    m_tree.EndEditLabelNow(FALSE);
    EXPECT_TRUE(m_tree.m_endedWithBox.empty()) << "runs while the control ends the edit";
    EditTyping(m_hSibling, "second");
    PumpPending();
    EXPECT_TRUE(m_tree.m_endedWithBox.empty()) << "runs while another edit runs";
    m_tree.EndEditLabelNow(FALSE);
    PumpPending();
    EXPECT_EQ(m_tree.m_endedWithBox, std::vector<bool>{false});
    EXPECT_EQ(m_tree.m_names, (std::vector<std::string>{"root", "group", "first", "second"}));
}

} // namespace
