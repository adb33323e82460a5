// The macro and autotext dialogs, driven by the scripted user.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/macro_dialogs.h"
#include "internal_error.h"
#include "platform/dusmora/settings.h"
#include "platform/win/constants.h"
#include "platform/win/dlg.h"
#include "platform/win/dlg_script.h"
#include "platform/win/res_load.h"
#include "platform/win/script.h"

#include "program_dialogs.h"

namespace {

// Plays scripted input into the real modal dialogs and checks what they leave in the macro set,
// the text list or the record. A script must be queued before Execute, which opens the dialog,
// runs the steps and returns the code it closed with. Seen adds a step that copies the controls
// into a DialogSeen, so their state at that moment can be checked after the dialog has gone.
// Answers to message boxes are queued in advance too, and the scripted user records the boxes
// shown.
class MacroDialogs : public dialogtest::ProgramDialogs {
 protected:
  win::ScriptedUser user{};
};

TEST_F(MacroDialogs, RecordProposesAFreeNameAndTakesTheHotKey) {
  ct_MacroSet set;
  // With 1 and 3 taken, the first free number is 2, not one past the highest.
  set.Append({"x", "macro1", 0, 0});
  set.Append({"x", "macro3", 0, 0});
  ct_MacroRecord record;
  win::DialogSeen first;
  win::DialogScript script;
  // The snapshot comes first, so it holds the proposed values and not the ones filled in next.
  Seen(script, first).Fill(104, "f5").Check(102, false).Click(IDOK);
  win::ScriptNextDialog(script);
  ct_MacroDialog dialog(frame, 1, nullptr, &record, set);
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_EQ(first.caption, "Record Macro");
  EXPECT_EQ(win::FindControl(first, 101)->text, "macro2");
  EXPECT_EQ(win::FindControl(first, 102)->check, 1);
  EXPECT_EQ(win::FindControl(first, 103)->check, 1);
  const std::vector<std::string>& keys = win::FindControl(first, 104)->items;
  // 26 letters, 10 digits and F1 to F16 make 52, so index 26 is the first digit.
  ASSERT_EQ(keys.size(), 52u);
  EXPECT_EQ(keys.front(), "A");
  EXPECT_EQ(keys[26], "0");
  EXPECT_EQ(keys.back(), "F16");
  // Lower-case f5 is accepted as code 116. Both boxes start checked, which is 1 for Shift plus 2
  // for Ctrl; clearing Shift leaves 2.
  EXPECT_EQ(record, (ct_MacroRecord{"", "macro2", 116, 2}));
}

TEST_F(MacroDialogs, RecordRefusesNamesTheFileCannotCarry) {
  ct_MacroSet set;
  for (const char* bad : {"a=b", "a<b", " lead", "trail ", ""}) {
    ct_MacroRecord record;
    // Clears the boxes of the previous name, so that the count of one below holds for each name.
    user.ClearRecord();
    user.AnswerNextBox(IDOK);
    // A refused OK leaves the dialog open, so the script needs the Cancel to end it.
    win::ScriptNextDialog(win::DialogScript().Fill(101, bad).Click(IDOK).Click(IDCANCEL));
    ct_MacroDialog dialog(frame, 1, nullptr, &record, set);
    EXPECT_EQ(dialog.Execute(), IDCANCEL) << bad;
    ASSERT_EQ(user.Boxes().size(), 1u) << bad;
    EXPECT_NE(user.Boxes()[0].text.find("macro name"), std::string::npos);
    EXPECT_EQ(record.name, "") << bad;
  }
}

TEST_F(MacroDialogs, ListEditsHotKeysOnACopyUntilOkOrRun) {
  ct_MacroSet set;
  set.Append({"a", "m1", 'A', 3});
  set.Append({"b", "m2", 0, 0});
  set.Append({"c", "m3", 'C', 2});
  // Cleared so that a set flag further down can come only from the dialog.
  set.SetModified(false);
  win::DialogSeen none, m1, back;
  win::DialogScript script;
  Seen(script, none).Choose(110, "m1");
  // Leaving m1 for m2 stores the typed hot key in the copy, and coming back must show it again.
  Seen(script, m1).Fill(104, "F7").Check(102, false).Choose(110, "m2").Choose(110, "m1");
  // Run is pressed with m2 chosen, yet the edit made to m1 must reach the set as well.
  Seen(script, back).Choose(110, "m2").Click(205);
  win::ScriptNextDialog(script);
  int index = -1;
  ct_MacroDialog dialog(frame, 0, &index, nullptr, set);
  EXPECT_EQ(dialog.Execute(), kRunMacro);
  EXPECT_EQ(win::FindControl(none, 110)->items, (std::vector<std::string>{"m1", "m2", "m3"}));
  // Edit and Run stay disabled until a macro is chosen.
  EXPECT_FALSE(win::FindControl(none, 200)->enabled);
  EXPECT_FALSE(win::FindControl(none, 205)->enabled);
  EXPECT_EQ(win::FindControl(m1, 104)->text, "A");
  EXPECT_EQ(win::FindControl(m1, 102)->check, 1);
  EXPECT_TRUE(win::FindControl(m1, 201)->enabled);
  EXPECT_EQ(win::FindControl(back, 104)->text, "F7");  // the copy kept what was typed
  EXPECT_EQ(win::FindControl(back, 102)->check, 0);
  // Macros are numbered from 1, so m2 is 2.
  EXPECT_EQ(index, 2);
  // F7 is 118; modifiers 3 without Shift leave 2.
  EXPECT_EQ(set.GetMacro(1).hotKey, 118);
  EXPECT_EQ(set.GetMacro(1).modifiers, 2);
  EXPECT_TRUE(set.IsModified());

  // Cancel drops the copy, but a deletion stays.
  set.SetModified(false);
  // The F9 typed for m3 is only in the copy when m1 is deleted, so Cancel must lose the one and
  // keep the other.
  win::ScriptNextDialog(win::DialogScript().Choose(110, "m3").Fill(104, "F9").Choose(110, "m1").Click(201).Click(IDCANCEL));
  ct_MacroDialog again(frame, 0, &index, nullptr, set);
  EXPECT_EQ(again.Execute(), IDCANCEL);
  ASSERT_EQ(set.Count(), 2);
  // With m1 gone the others move up: m2 is now 1 and m3 is 2, still with its old hot key.
  EXPECT_EQ(set.GetMacro(1).name, "m2");
  EXPECT_EQ(set.GetMacro(2).hotKey, 'C');
  EXPECT_TRUE(set.IsModified());
}

TEST_F(MacroDialogs, EditorTurnsLineBreaksIntoTheReturnKey) {
  ct_MacroSet set;
  set.Append({"Dear", "m1", 0, 0});
  set.SetModified(false);
  win::DialogSeen shown;
  win::DialogScript editor;
  // Ctrl+End puts the caret behind the existing text first, so the new line is appended to it.
  Seen(editor, shown).Key(VK_END, false, true).Key(VK_RETURN).Type("Sir").Click(IDOK);
  // Scripts are used in the order the dialogs open: the list takes this one, and its Edit button
  // opens the editor, which takes the next.
  win::ScriptNextDialog(win::DialogScript().Choose(110, "m1").Click(200).Click(IDOK));
  win::ScriptNextDialog(editor);
  int index = 0;
  ct_MacroDialog dialog(frame, 0, &index, nullptr, set);
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_EQ(shown.caption, "Edit Macro");
  EXPECT_EQ(win::FindControl(shown, 101)->text, "Dear");
  EXPECT_EQ(set.GetMacro(1).keys, "Dear<RETURN>Sir");
  EXPECT_TRUE(set.IsModified());

  // OK without a change ends with 2 and changes nothing.
  ct_MacroRecord record{"same", "m", 0, 0};
  win::ScriptNextDialog(win::DialogScript().Click(IDOK));
  ct_MacroEditDialog untouched(frame, &record);
  EXPECT_EQ(untouched.Execute(), 2);
  EXPECT_EQ(record.keys, "same");
  // A carriage return with its line feed is one break, and either of them alone is one too: three
  // breaks here, not four.
  EXPECT_EQ(KeysFromEditor("a\r\nb\nc\rd"), "a<RETURN>b<RETURN>c<RETURN>d");
}

// Adds a list in which one name, ab, is the beginning of another, abc, so a lookup by prefix would
// find the wrong entry. The longer name goes in first, which also shows that the dialog sorts.
class AutoTextDialogs : public MacroDialogs {
 protected:
  void SetUp() override {
    MacroDialogs::SetUp();
    list.Set("abc", "text of abc");
    list.Set("ab", "text of ab");
    list.Set("addr", "Main Street 1");
    // Filling the list is not a change the tests want to see.
    list.SetModified(false);
  }
  // The text goes both ways: it brings in the marked text and, after Insert, holds the name of the
  // chosen entry.
  int Run(std::string& text, win::DialogScript script) {
    win::ScriptNextDialog(std::move(script));
    ct_AutoTextDialog dialog(frame, &text, list);
    return dialog.Execute();
  }
  ct_AutoTextList list{};
};

TEST_F(AutoTextDialogs, InsertTakesTheWholeNameThatWasChosen) {
  std::string text = "Kind regards";
  win::DialogSeen start, chosen, typed, unmatched;
  win::DialogScript script;
  Seen(script, start).Choose(110, "ab");
  // Typing matches the beginning of a name in any case, so AD selects addr.
  Seen(script, chosen).Fill(111, "AD");
  // No name begins with zz, so the selection goes, the preview returns to the marked text and
  // Insert is disabled.
  Seen(script, typed).Fill(111, "zz");
  Seen(script, unmatched).Choose(110, "ab").Click(205);
  EXPECT_EQ(Run(text, script), IDOK);
  // The caller gets the name, not the text stored under it.
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(win::FindControl(start, 110)->items, (std::vector<std::string>{"ab", "abc", "addr"}));
  EXPECT_EQ(win::FindControl(start, 111)->text, "Kind regards");
  EXPECT_EQ(win::FindControl(start, 200)->text, "Kind regards");
  EXPECT_TRUE(win::FindControl(start, 206)->enabled);
  EXPECT_FALSE(win::FindControl(start, 205)->enabled);
  EXPECT_FALSE(win::FindControl(start, 201)->enabled);
  EXPECT_EQ(win::FindControl(chosen, 200)->text, "text of ab");
  EXPECT_EQ(win::FindControl(chosen, 111)->text, "ab");
  EXPECT_TRUE(win::FindControl(chosen, 205)->enabled);
  EXPECT_EQ(win::FindControl(typed, 200)->text, "Main Street 1");  // typing selects, the edit keeps what was typed
  EXPECT_EQ(win::FindControl(typed, 111)->text, "AD");
  EXPECT_EQ(win::FindControl(unmatched, 110)->selected, -1);
  EXPECT_EQ(win::FindControl(unmatched, 200)->text, "Kind regards");
  EXPECT_FALSE(win::FindControl(unmatched, 205)->enabled);
  EXPECT_FALSE(list.IsModified());
}

TEST_F(AutoTextDialogs, AddAsksBeforeReplacingTheChosenEntry) {
  std::string text = "new text";
  win::DialogSeen after;
  win::DialogScript script;
  // The first Add is answered with No and leaves the entry alone; the second, after the snapshot,
  // is answered with Yes and replaces it.
  script.Choose(110, "ab").Click(206);
  Seen(script, after).Click(206);
  user.AnswerNextBox(IDNO);
  user.AnswerNextBox(IDYES);
  // Add closes the dialog with the Cancel code, since there is nothing to insert.
  EXPECT_EQ(Run(text, script), IDCANCEL);
  ASSERT_EQ(user.Boxes().size(), 2u);
  EXPECT_EQ(user.Boxes()[0].text, "Save changes?");
  EXPECT_EQ(after.caption, "AutoText");  // No kept the dialog open
  EXPECT_EQ(win::FindControl(after, 200)->text, "text of ab");
  EXPECT_EQ(list.Get(list.FindName("ab")).text, "new text");
  // Still three entries: the text was replaced under the same name, not appended.
  EXPECT_EQ(list.Count(), 3);
  EXPECT_TRUE(list.IsModified());

  // A new name is added without a question; one the file cannot carry is refused.
  user.ClearRecord();
  user.AnswerNextBox(IDOK);
  // The refused name leaves the dialog open for the second one. Only one answer is queued, because
  // adding sig must not ask.
  EXPECT_EQ(Run(text, win::DialogScript().Fill(111, "a=b").Click(206).Fill(111, "sig").Click(206)), IDCANCEL);
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_NE(user.Boxes()[0].text.find("AutoText name"), std::string::npos);
  EXPECT_EQ(list.Get(list.FindName("sig")).text, "new text");
}

TEST_F(AutoTextDialogs, DeleteRemovesTheWholeNameAndCancelBecomesClose) {
  std::string text;
  win::DialogSeen start, after;
  win::DialogScript script;
  Seen(script, start).Choose(110, "ab").Click(201);
  Seen(script, after).Click(IDCANCEL);
  EXPECT_EQ(Run(text, script), IDCANCEL);
  EXPECT_FALSE(win::FindControl(start, 206)->enabled);  // nothing marked: nothing to add
  EXPECT_EQ(win::FindControl(after, 110)->items, (std::vector<std::string>{"abc", "addr"}));
  // The deletion is already in the list and leaving does not take it back.
  EXPECT_EQ(win::FindControl(after, IDCANCEL)->text, "Close");
  EXPECT_EQ(win::FindControl(after, 200)->text, "");
  // FindName gives 0 for a name that is not there, and abc must not count as ab.
  EXPECT_EQ(list.FindName("ab"), 0);
  EXPECT_NE(list.FindName("abc"), 0);
  EXPECT_TRUE(list.IsModified());
  EXPECT_EQ(text, "");
}

TEST_F(AutoTextDialogs, AddWithoutATextAndInsertWithoutAChoiceAreInternalErrors) {
  std::string text;
  ct_AutoTextDialog dialog(frame, &text, list);
  TMessage click;  // BN_CLICKED
  // The handlers are called directly from inside the running dialog, because with no marked text
  // and no choice both buttons are disabled and a click could not reach them.
  win::ScriptNextDialog(win::DialogScript()
                            .Look([&](HWND) {
                              EXPECT_ASSERT_CODE(dialog.AddPressed(click), "WINAUTOT C71");
                              EXPECT_ASSERT_CODE(dialog.InsertPressed(click), "WINAUTOT C95");
                            })
                            .Click(IDCANCEL));
  // The dialog survives both errors and still closes normally, with the list unchanged.
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
  EXPECT_EQ(list.Count(), 3);
}

}  // namespace
