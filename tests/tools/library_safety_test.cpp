// What the settings library and settings files keep safe from the front end:
// a refused import changes and leaves nothing, names that are no file names
// never move anything, settings files are read within their size, the same
// values are refused by both imports, parallel commands lose no change, and
// scratch files of commands that died are removed by the next command.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "settings/byteimage.h"
#include "support/machine.h"
#include "tools/zt_run.h"
#include "ui/storage/usettext.h"
#include "win/advapi32.h"
#include "win/kernel32.h"

namespace {

using zttest::ReadWholeFile;
using zttest::RunZt;
using zttest::ZtResult;

using zttest::Has;

class LibrarySafety : public ::testing::Test {
 protected:
  void SetUp() override {
    ZtResult r = RunZt(m, {"install", "--printer", "ZD"});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  ZtResult Library(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"library", args[0], "--printer", "ZD"};
    all.insert(all.end(), args.begin() + 1, args.end());
    return RunZt(m, all);
  }
  void Ok(const std::vector<std::string>& args) {
    ZtResult r = Library(args);
    ASSERT_EQ(r.status, 0) << args[0] << ": " << r.err;
  }
  std::string Listing() { return Library({"list"}).out; }
  // A settings file written by the driver, with each line "KEY=..." of
  // `replace` given the value there, and the name line `name`.
  std::string Export(const std::string& file, const std::string& name, const std::map<std::string, std::string>& replace = {}) {
    // The driver names the entry after the file's stem.
    std::filesystem::create_directories(m.path("export"));
    const std::string scratch = m.path("export/" + name + ".pvx");
    ZtResult r = RunZt(m, {"settings", "export", "--printer", "ZD", scratch});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string text = ReadWholeFile(scratch);
    std::filesystem::remove(scratch);
    for (const auto& [key, value] : replace) {
      const size_t at = text.find("\r\n" + key + "=");
      EXPECT_NE(at, std::string::npos) << key;
      const size_t end = text.find("\r\n", at + 2);
      text.replace(at + 3 + key.size(), end - at - 3 - key.size(), value);
    }
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  // Every file of the machine's C: drive with its bytes, but the Windows
  // folder's, for "nothing else changed".
  std::map<std::string, std::string> Files() {
    std::map<std::string, std::string> files;
    for (auto f = std::filesystem::recursive_directory_iterator(m.path("C"));
         f != std::filesystem::recursive_directory_iterator(); ++f) {
      if (f->path().filename() == "WINNT") f.disable_recursion_pending();
      else if (f->is_regular_file()) files[f->path().string().substr(m.root().size())] = ReadWholeFile(f->path().string());
    }
    return files;
  }
  std::string LibFile(const std::string& name) { return ReadWholeFile(m.path("C/ZT735 Library/ZD/" + name)); }

  // Runs each command line at once in its own zt735 process; their results.
  std::vector<ZtResult> RunTogether(const std::vector<std::vector<std::string>>& runs) {
    std::vector<ZtResult> results(runs.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < runs.size(); ++i)
      threads.emplace_back([&, i] {
        std::string cmd = std::string(ZT_BIN_DIR) + "/zt735 --root '" + m.root() + "'";
        for (const auto& a : runs[i]) cmd += " '" + a + "'";
        const std::string out = m.path(".out" + std::to_string(i)), err = m.path(".err" + std::to_string(i));
        const int rc = std::system((cmd + " >'" + out + "' 2>'" + err + "'").c_str());
        results[i] = {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ReadWholeFile(out), ReadWholeFile(err)};
      });
    for (auto& t : threads) t.join();
    return results;
  }

  zttest::TempMachine m{false};
};

TEST_F(LibrarySafety, ARefusedImportChangesAndLeavesNothing) {
  Ok({"save", "keep", "--comment", "mine"});
  Ok({"save", "keep2"});
  const std::string listing = Listing();
  const auto before = Files();
  std::ofstream(m.path("keep.pvx")) << "junk\n";
  Export(m.path("keep2.pvx"), "good");  // a valid file whose name line says "good"
  std::ofstream(m.path("broken.pvx")) << "[ZD_SETTING LIBRARY NAME]\r\nname=*broken*\r\n";
  std::string model = ReadWholeFile(Export(m.path("model.pvx"), "model"));
  model.replace(model.find("model=VARDEN TRUSELO ZD-735"), 27, "model=VARDEN TRUSELO ZD-999");
  std::ofstream(m.path("model.pvx"), std::ios::binary) << model;
  Export(m.path("named.pvx"), "keep");  // its name line is an entry's name
  Export(m.path("values.pvx"), "values", {{"Copies", "-1"}});
  struct Case {
    std::string file, why;
  } cases[] = {
      {"keep.pvx", "already has a file named 'keep.pvx'"},
      {"keep2.pvx", "already has a file named 'keep2.pvx'"},
      {"broken.pvx", "its driver identity is missing"},
      {"model.pvx", "another printer model"},
      {"named.pvx", "an entry of that name is already in the library"},
      {"values.pvx", "the value '-1' of \"Copies\""},
  };
  for (const Case& c : cases) {
    ZtResult r = Library({"import", m.path(c.file)});
    EXPECT_EQ(r.status, 1) << c.file;
    EXPECT_TRUE(Has(r.err, c.why)) << c.file << ": " << r.err;
  }
  EXPECT_EQ(Listing(), listing);
  EXPECT_EQ(Files(), before) << "no entry file changed, no copy left in the library or the temporary folder";
}

TEST_F(LibrarySafety, SettingsFilesAreReadWithinTheirSize) {
  const std::string fifo = m.path("fifo.pvx"), folder = m.path("folder.pvx"), big = m.path("big.pvx");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(folder);
  const std::string bigText = ReadWholeFile(Export(big, "big")) + std::string(kUsetMaxFileBytes, ';');
  std::ofstream(big, std::ios::binary) << bigText;
  const std::string size = std::to_string(std::filesystem::file_size(big));
  const std::string limit = std::to_string(kUsetMaxFileBytes);
  struct Case {
    std::string file, why;
  } cases[] = {
      {"/dev/zero", "is not a regular file"},
      {fifo, "is not a regular file"},
      {folder, "is not a regular file"},
      {big, "is " + size + " bytes; a settings file has at most " + limit + " bytes"},
      {m.path("missing.pvx"), "cannot be read"},
  };
  const std::string listing = Listing();
  for (const Case& c : cases) {
    ZtResult settings = RunZt(m, {"settings", "import", "--printer", "ZD", c.file, "-o", m.path("out.dm")});
    ZtResult library = Library({"import", c.file});
    for (const ZtResult* r : {&settings, &library}) {
      EXPECT_EQ(r->status, 1) << c.file;
      EXPECT_TRUE(Has(r->err, c.why)) << c.file << ": " << r->err;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(m.path("out.dm")));
  EXPECT_EQ(Listing(), listing);
  EXPECT_TRUE(std::filesystem::is_empty(m.path("C/TEMP")));
}

TEST_F(LibrarySafety, BothImportsRefuseTheValuesTheDriverDoesNotTake) {
  struct Case {
    std::string key, value, why;
  } cases[] = {
      {"Copies", "999999999999", "is not a number that fits the setting"},
      {"Copies", "-1", "is outside the range the setting takes"},
      {"Zoom", "abc", "is not a number that fits the setting"},
  };
  // Refused by both in the same words: a value in its file's words, a choice
  // that the setting's list does not hold, a file of another model.
  struct Refused {
    std::string key, value, why;
  };
  std::vector<Refused> refused;
  for (const Case& c : cases)
    refused.push_back({c.key, c.value, "the value '" + c.value + "' of \"" + c.key + "\" of [ZD_SETTING LIBRARY UIPARAM] " + c.why});
  // Lines the reader would drop: a value longer than the 1,023 characters it takes, a key given twice.
  refused.push_back({"Copies", std::string(1023, '0') + "7", "holds a value longer than a settings file's reader takes"});
  refused.push_back({"Copies", "2\r\nCopies=9", "(\"Copies\" of [ZD_SETTING LIBRARY UIPARAM]) gives the key again"});
  refused.push_back({"Copies", "7\r\ncopies=3", "(\"copies\" of [ZD_SETTING LIBRARY UIPARAM]) gives the key again"});
  // Bytes the reader does not take as they stand.
  refused.push_back({"Copies", std::string("3\0" "9", 3), "holds a NUL byte"});
  refused.push_back({"Copies", "7\rlpOrientation=2", "holds a CR inside it"});
  // Out of range as the file holds it: an empty value, which reads as 0, and one with blanks around it.
  refused.push_back({"Copies", "", "the value of \"Copies\" of [ZD_SETTING LIBRARY UIPARAM] is empty, which reads as 0, "
                                   "outside the range the setting takes"});
  refused.push_back({"Copies", " 00 ", "the value '00' of \"Copies\" of [ZD_SETTING LIBRARY UIPARAM] is outside"});
  refused.push_back({"lpMediaSize", "777", "the value '777' of \"lpMediaSize\" is no choice the setting offers"});
  refused.push_back({"lpOrientation", "3", "the value '3' of \"lpOrientation\" is no choice the setting offers"});
  refused.push_back({"model", "VARDEN TRUSELO ZD-999", "the file was written for another printer model"});
  int n = 0;
  for (const Refused& c : refused) {
    const std::string name = "v" + std::to_string(++n);
    const std::string file = Export(m.path(name + ".pvx"), name, {{c.key, c.value}});
    ZtResult settings = RunZt(m, {"settings", "import", "--printer", "ZD", file, "-o", m.path("out.dm")});
    ZtResult library = Library({"import", file, "--yes"});
    for (const ZtResult* r : {&settings, &library}) {
      EXPECT_EQ(r->status, 1) << c.key << "=" << c.value;
      EXPECT_TRUE(Has(r->err, c.why)) << r->err;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(m.path("out.dm")));
  EXPECT_EQ(Listing(), "");
  // The driver's own file passes both, and a value of the longest the reader takes is read whole.
  const std::string good = Export(m.path("good.pvx"), "good", {{"Copies", std::string(1022, '0') + "7"}});
  EXPECT_EQ(RunZt(m, {"settings", "import", "--printer", "ZD", good, "-o", m.path("out.dm")}).status, 0);
  const std::string dm = ReadWholeFile(m.path("out.dm"));
  ASSERT_GT(dm.size(), 88u);
  EXPECT_EQ(ImgGetU16(dm.data(), 86), 7) << "dmCopies";
  Ok({"import", good});
}

TEST_F(LibrarySafety, NamesThatAreNoFileNamesMoveNothing) {
  Ok({"save", "e1", "--comment", "first"});
  std::ofstream(m.path("C/ZT735 Library/ZD/stray.pvx")) << "someone's file";
  const std::string listing = Listing();
  const auto before = Files();
  const std::string longest(40, 'a');
  struct Case {
    std::string name, why;
  } cases[] = {
      {"../../../../../../x", "which a file name cannot hold"},
      {"a:b", "which a file name cannot hold"},
      {"CON", "is the name of a device"},
      {"x.", "ends with a dot or a space"},
      {longest + "b", "has 41 characters; an entry name has at most 40"},
  };
  for (const Case& c : cases) {
    ZtResult save = Library({"save", c.name});
    EXPECT_EQ(save.status, 1) << c.name;
    EXPECT_TRUE(Has(save.err, c.why)) << c.name << ": " << save.err;
    ZtResult rename = Library({"rename", "e1", c.name});
    EXPECT_EQ(rename.status, 1) << c.name;
    EXPECT_TRUE(Has(rename.err, c.why)) << c.name << ": " << rename.err;
  }
  // A file of the folder that is no entry is not renamed over.
  ZtResult onto = Library({"rename", "e1", "stray"});
  EXPECT_EQ(onto.status, 1);
  EXPECT_TRUE(Has(onto.err, "already has a file named 'stray.pvx'")) << onto.err;
  EXPECT_EQ(Listing(), listing);
  EXPECT_EQ(Files(), before);
  // Forty characters are a whole name: kept, never cut into another's.
  Ok({"save", longest});
  Ok({"rename", "e1", "e2"});
  EXPECT_TRUE(Has(Listing(), longest + "\tC:\\ZT735 Library\\ZD\\" + longest + ".pvx"));
  EXPECT_TRUE(Has(Listing(), "e2\tC:\\ZT735 Library\\ZD\\e2.pvx\tusable\tfirst"));
  EXPECT_FALSE(std::filesystem::exists(m.path("C/ZT735 Library/ZD/e1.pvx")));
}

// The name a settings file gives its entry (its name line) is held to what
// a saved entry's name may be: an import refuses what a save refuses, in the
// same words, and no control character reaches the terminal.
TEST_F(LibrarySafety, AnImportRefusesTheEntryNamesASaveRefuses) {
  struct Case {
    std::string name, why;
    std::string line = name;  // the import's name line, where its bytes differ from the name saved
    std::string open = "*", close = "*";  // around it: the markers, with what the profile functions take away
  } cases[] = {
      {"a/b", "which a file name cannot hold"},
      {"..\\..\\evil", "which a file name cannot hold"},
      {"month*", "which a file name cannot hold"},
      {"\x1B[2Jgone", "holds a control character"},
      {"fake\tC:\tusable", "holds a control character"},
      {"CON", "is the name of a device"},
      {std::string(41, 'n'), "has 41 characters; an entry name has at most 40"},
      // Bytes that no character of code page 932 is (they would read as "・").
      {"\xE2\x82\xAC", "the system's code page (932)", "\x80"},
      {"\xC2\xA9", "the system's code page (932)", "\xA0\xFD"},
      {"\xE2\x82\xAC", "the system's code page (932)", "\x80", " \t\"*", "*\" "},
  };
  const auto before = Files();
  std::vector<std::vector<std::string>> runs;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string file = Export(m.path("in" + std::to_string(i) + ".pvx"), "in" + std::to_string(i),
                                    {{"name", cases[i].open + cases[i].line + cases[i].close}});
    runs.push_back({"library", "import", "--printer", "ZD", file});
    runs.push_back({"library", "save", "--printer", "ZD", cases[i].name});
  }
  const std::vector<ZtResult> results = zttest::RunZtAll(m, runs);
  for (size_t i = 0; i < results.size(); ++i) {
    const Case& c = cases[i / 2];
    const ZtResult& r = results[i];
    EXPECT_EQ(r.status, 1) << runs[i][1] << " " << c.name;
    EXPECT_TRUE(Has(r.err, c.why)) << runs[i][1] << ": " << r.err;
    EXPECT_EQ(r.err.find_first_of("\x1B\t"), std::string::npos) << runs[i][1] << ": " << r.err;
    if (i % 2 == 0) {
      EXPECT_TRUE(Has(r.err, "設定の読み込み\n  設定ファイルを読み込めませんでした。")) << r.err;
    }
  }
  EXPECT_EQ(Listing(), "");
  EXPECT_EQ(Files(), before);
}

// Each refusal of the library shows the driver's box, caption and text from
// the resource module, says why on the command line, fails, and changes no
// entry, no file and no listing.
TEST_F(LibrarySafety, EveryRefusalShowsTheDriversBoxAndChangesNothing) {
  Ok({"save", "e1", "--comment", "first"});
  Ok({"save", "entry5", "--comment", "five"});
  std::ofstream(m.path("noid.pvx"), std::ios::binary) << "[ZD_SETTING LIBRARY NAME]\r\nname=*noid*\r\n";
  std::string text = ReadWholeFile(Export(m.path("ph.pvx"), "ph"));
  const std::string driverInfo = "[ZD_SETTING LIBRARY DRIVERINFO]\r\n";
  text.insert(text.find(driverInfo) + driverInfo.size(), "attributes=0\r\n");
  std::ofstream(m.path("ph.pvx"), std::ios::binary) << text;
  text = ReadWholeFile(Export(m.path("om.pvx"), "om"));
  text.replace(text.find("model=VARDEN TRUSELO ZD-735"), 27, "model=VARDEN TRUSELO ZD-999");
  std::ofstream(m.path("om.pvx"), std::ios::binary) << text;
  std::filesystem::create_directory(m.path("again"));
  Export(m.path("again/e1.pvx"), "other");
  const std::string listing = Listing();
  const auto before = Files();
  struct Case {
    std::vector<std::string> args;
    std::string box, why;
  } cases[] = {
      {{"rename", "e1", "entry5"}, "ライブラリの整理\n  同じ名前のファイルがすでにあります。", "already has a file named 'entry5.pvx'"},
      {{"import", m.path("noid.pvx")}, "設定の読み込み\n  設定ファイルを読み込めませんでした。", "driver identity is missing"},
      {{"import", m.path("ph.pvx")}, "設定の読み込み\n  この設定は読み込めません。", "preset placeholder"},
      {{"import", m.path("om.pvx")},
       "設定の呼出\n  「om」は機種が異なります。\n  ファイル: VARDEN TRUSELO ZD-999 (機種)\n"
       "  ドライバ: VARDEN TRUSELO ZD-735 (機種)\n  \n  機種の異なる設定は読み込めません。",
       "another printer model"},
      {{"import", m.path("again/e1.pvx")}, "ライブラリの整理\n  このファイルはすでに登録されています。", "already has a file named 'e1.pvx'"},
      {{"save", "a:b"}, "", "which a file name cannot hold"},
      {{"rename", "e1", "a/b"}, "", "which a file name cannot hold"},
      {{"remove", "nothing"}, "", "no entry named 'nothing'"},
  };
  std::vector<std::vector<std::string>> runs;
  for (const Case& c : cases) {
    runs.push_back({"library", c.args[0], "--printer", "ZD"});
    runs.back().insert(runs.back().end(), c.args.begin() + 1, c.args.end());
  }
  const std::vector<ZtResult> results = zttest::RunZtAll(m, runs);
  for (size_t i = 0; i < runs.size(); ++i) {
    const Case& c = cases[i];
    const ZtResult& r = results[i];
    EXPECT_EQ(r.status, 1) << c.args[0] << " " << c.args[1];
    EXPECT_FALSE(Has(r.err, " done")) << r.err;
    if (c.box.empty()) EXPECT_EQ(r.err.rfind("zt735 library: ", 0), 0u) << "no box: " << r.err;
    else EXPECT_TRUE(Has(r.err, c.box + "\nzt735 library: ")) << c.args[1] << ":\n" << r.err;
    EXPECT_TRUE(Has(r.err, c.why)) << c.args[1] << ": " << r.err;
  }
  EXPECT_EQ(Listing(), listing);
  EXPECT_EQ(Files(), before);
}

// Two printers' libraries with entries of the same name: whatever one printer
// does to its entries, the other's file, settings and comment stay.
TEST_F(LibrarySafety, OnePrintersOperationsLeaveAnothersEntriesAlone) {
  for (const char* printer : {"Dup", "P:1", "P%3A1"}) ASSERT_EQ(RunZt(m, {"install", "--printer", printer}).status, 0);
  ASSERT_EQ(RunZt(m, {"defaults", "--printer", "ZD", "--set", "Copies=9"}).status, 0);
  Ok({"save", "entry5", "--comment", "mine"});
  const std::string listing = Listing();
  const std::string file = LibFile("entry5.pvx");
  std::filesystem::create_directory(m.path("other"));
  const std::string other = Export(m.path("other/entry5.pvx"), "imported");
  auto dup = [&](std::vector<std::string> args) {
    args.insert(args.begin() + 1, {"--printer", "Dup"});
    args.insert(args.begin(), "library");
    ZtResult r = RunZt(m, args);
    EXPECT_EQ(r.status, 0) << args[1] << ": " << r.err;
  };
  dup({"save", "entry5"});
  dup({"rename", "entry5", "moved"});
  dup({"import", other});
  dup({"save", "entry5", "--comment", "again"});
  dup({"remove", "entry5"});
  EXPECT_EQ(Listing(), listing);
  EXPECT_EQ(LibFile("entry5.pvx"), file);
  ZtResult recall = Library({"recall", "entry5", "-o", m.path("e5.dm")});
  ASSERT_EQ(recall.status, 0) << recall.err;
  ZtResult job = RunZt(m, {"print", "--printer", "ZD", "--devmode", m.path("e5.dm"), "-o", m.path("e5.prn")});
  EXPECT_TRUE(Has(job.err, "(9 copies of")) << job.err;
  // Printer names that differ only where a file name cannot follow them get
  // folders of their own.
  for (const char* printer : {"P:1", "P%3A1"})
    EXPECT_EQ(RunZt(m, {"library", "save", "--printer", printer, "entry5"}).status, 0) << printer;
  EXPECT_TRUE(Has(RunZt(m, {"library", "list", "--printer", "P:1"}).out, "C:\\ZT735 Library\\P%3A1\\entry5.pvx"));
  EXPECT_TRUE(Has(RunZt(m, {"library", "list", "--printer", "P%3A1"}).out, "C:\\ZT735 Library\\P%253A1\\entry5.pvx"));
  EXPECT_EQ(LibFile("entry5.pvx"), file);
}

// Printers whose names share their first 31 bytes (the printer whose name
// is those bytes among them): each keeps a library of its own, whatever the
// others save or remove.
TEST_F(LibrarySafety, PrintersWhoseNamesBeginAlikeKeepLibrariesOfTheirOwn) {
  const std::string head = "\xE7\xB5\x8C\xE7\x90\x86\xE9\x83\xA8\xE7\xAC\xAC\xE4\xB8\x80\xE8\xAA\xB2\xE5\x85\xB1"
                           "\xE6\x9C\x89\xE5\x8D\xB0\xE5\x88\xB7\xE6\xA9\x9F\xE6\x9C\x88\xE6\xAC\xA1\xE5\xB8\xB3"
                           "\xE7\xA5\xA8";  // 15 double-byte characters: 30 bytes
  auto repeat = [](const std::string& c, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += c;
    return out;
  };
  const std::vector<std::string> printers = {
      "Accounting Department Printer 0", "Accounting Department Printer 01", "Accounting Department Printer 02",
      head + repeat("\xE7\x94\xB2", 68), head + repeat("\xE4\xB9\x99", 205)};  // 83 and 220 characters
  auto run = [&](const std::string& op, size_t i, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"library", op, "--printer", printers[i]};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  std::vector<std::vector<std::string>> runs;
  for (const std::string& p : printers) runs.push_back({"install", "--printer", p});
  for (const ZtResult& r : zttest::RunZtAll(m, runs)) ASSERT_EQ(r.status, 0) << r.err;
  // One after the other, the printer of the shorter name first.
  for (size_t i = 0; i < printers.size(); ++i) {
    ZtResult r = RunZt(m, run("save", i, {"monthly", "--comment", "of " + std::to_string(i)}));
    ASSERT_EQ(r.status, 0) << i << ": " << r.err;
  }
  auto lists = [&] {
    std::vector<std::vector<std::string>> all;
    for (size_t i = 0; i < printers.size(); ++i) all.push_back(run("list", i));
    std::vector<std::string> out;
    for (const ZtResult& r : zttest::RunZtAll(m, all)) out.push_back(r.out);
    return out;
  };
  const std::vector<std::string> before = lists();
  for (size_t i = 0; i < printers.size(); ++i) {
    EXPECT_EQ(std::count(before[i].begin(), before[i].end(), '\n'), 1) << i << ":\n" << before[i];
    EXPECT_TRUE(Has(before[i], "\tusable\tof " + std::to_string(i) + "\n")) << i << ":\n" << before[i];
  }
  for (size_t i : {2u, 4u}) ASSERT_EQ(RunZt(m, run("remove", i, {"monthly"})).status, 0) << i;
  const std::vector<std::string> after = lists();
  for (size_t i = 0; i < printers.size(); ++i) EXPECT_EQ(after[i], i == 2 || i == 4 ? "" : before[i]) << i;
}

// A root written by the previous version, which kept a printer's library
// under the printer name's first 31 bytes: "...Printer 01" and "...Printer
// 02" shared one index there, with the entries each saved into its own
// folder and one kept elsewhere. Built from entries this version saved: their
// libraries moved into one shared index, in the order `order` gives.
class SharedLibrary : public LibrarySafety {
 protected:
  static constexpr const char* kA = "Accounting Department Printer 01";
  static constexpr const char* kB = "Accounting Department Printer 02";
  static constexpr const char* kCut = "Accounting Department Printer 0";
  static constexpr const char16_t* kProduct = u"Software\\VARDEN TRUSELO\\QUILM2\\VARDEN TRUSELO ZD-735\\";

  void SetUp() override {
    LibrarySafety::SetUp();
    for (const char* p : {kA, kB}) ASSERT_EQ(RunZt(m, {"install", "--printer", p}).status, 0);
    for (auto [p, entry] : {std::pair{kA, "a1"}, {kA, "a2"}, {kB, "b1"}, {kB, "b2"}})
      ASSERT_EQ(RunZt(m, {"library", "save", "--printer", p, entry, "--comment", std::string("of ") + p}).status, 0);
    std::filesystem::create_directories(m.path("C/Elsewhere"));
    Export(m.path("C/Elsewhere/e1.pvx"), "e1");
    // The previous version's layout: no library under the whole names, one
    // under the cut name that names no printer.
    for (const char16_t* p : {u"Accounting Department Printer 01", u"Accounting Department Printer 02"})
      ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, (std::u16string(kProduct) + p).c_str()), ERROR_SUCCESS);
    const std::u16string profile = std::u16string(kProduct) + u"Accounting Department Printer 0\\ZD_UIPROFILE";
    for (auto [name, text] : {std::pair{u"Manufacture", u"VARDEN TRUSELO"}, {u"Product", u"VARDEN TRUSELO QUILM Driver"},
                              {u"System", u"MS Windows NT/2000/XP"}, {u"Model", u"VARDEN TRUSELO ZD-735"},
                              {u"Version", u"03.00"}})
      SetText(profile, name, text);
    SetDword(profile, u"DrvVersion", 768);
    SetDword(profile, u"UsetVersion", 1);
    const std::u16string lib = u"C:\\ZT735 Library\\";
    const std::vector<std::pair<std::u16string, std::u16string>> order = {
        {lib + u"Accounting Department Printer 01", u"a1"}, {lib + u"Accounting Department Printer 02", u"b1"},
        {u"C:\\Elsewhere", u"e1"}, {lib + u"Accounting Department Printer 01", u"a2"},
        {lib + u"Accounting Department Printer 02", u"b2"}};
    const std::u16string index = profile + u"\\Locate Info";
    SetDword(index + u"\\Count", u"count", static_cast<DWORD>(order.size()));
    for (size_t p = 0; p < order.size(); ++p) {
      const size_t slot = order.size() - 1 - p;  // slots need not follow the positions
      SetDword(index + u"\\Turn", std::u16string(1, static_cast<char16_t>(u'0' + p)), static_cast<DWORD>(slot));
      const std::u16string info = index + u"\\File Info 0" + std::u16string(1, static_cast<char16_t>(u'0' + slot));
      SetText(info, u"Name", order[p].second);
      SetText(info, u"Extent", u"pvx");
      SetText(info, u"Path", order[p].first);
      SetDword(info, u"File Type", 1);
    }
  }
  void SetText(const std::u16string& key, const char16_t* name, const std::u16string& text) {
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), 0);
    EXPECT_EQ(RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>((text.size() + 1) * 2)), 0);
    RegCloseKey(k);
  }
  void SetDword(const std::u16string& key, const std::u16string& name, DWORD value) {
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), 0);
    EXPECT_EQ(RegSetValueExW(k, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), 0);
    RegCloseKey(k);
  }
  // The entries a printer lists, by name.
  std::vector<std::string> Names(const char* printer) {
    std::vector<std::string> names;
    const std::string out = RunZt(m, {"library", "list", "--printer", printer}).out;
    for (size_t at = 0; at < out.size(); at = out.find('\n', at) + 1) names.push_back(out.substr(at, out.find('\t', at) - at));
    return names;
  }
  std::string LibFileOf(const char* printer, const std::string& entry) {
    return ReadWholeFile(m.path("C/ZT735 Library/" + std::string(printer) + "/" + entry + ".pvx"));
  }
};

// After the upgrade each printer lists the entries whose files are in its
// own folder (the one kept elsewhere goes to the printer that opens its
// library first), and what one does to its library leaves the other's as it
// was.
TEST_F(SharedLibrary, EachPrinterTakesTheEntriesOfItsOwnFolder) {
  EXPECT_EQ(Names(kA), (std::vector<std::string>{"a1", "e1", "a2"}));
  EXPECT_EQ(Names(kB), (std::vector<std::string>{"b1", "b2"}));
  const std::string listB = RunZt(m, {"library", "list", "--printer", kB}).out;
  const std::string b1 = LibFileOf(kB, "b1");
  ZtResult r = RunZt(m, {"library", "rename", "--printer", kA, "b1", "b1x"});
  EXPECT_NE(r.status, 0);
  EXPECT_TRUE(Has(r.err, "no entry named 'b1'")) << r.err;
  ASSERT_EQ(RunZt(m, {"library", "save", "--printer", kA, "b1", "--set", "Copies=9"}).status, 0);
  ASSERT_EQ(RunZt(m, {"library", "rename", "--printer", kA, "a1", "b2"}).status, 0);
  EXPECT_EQ(RunZt(m, {"library", "list", "--printer", kB}).out, listB);
  EXPECT_EQ(LibFileOf(kB, "b1"), b1);
  EXPECT_EQ(Names(kA), (std::vector<std::string>{"b2", "e1", "a2", "b1"}));
  EXPECT_NE(RunZt(m, {"print", "--printer", kB, "--library", "a1", "-o", m.path("a1.prn")}).status, 0);
}

// The printer that the cut name names takes what lies in no printer's folder,
// whichever printer opens its library first; each of the others its own.
TEST_F(SharedLibrary, ThePrinterTheCutNameNamesTakesTheRest) {
  ASSERT_EQ(RunZt(m, {"install", "--printer", kCut}).status, 0);
  EXPECT_EQ(Names(kB), (std::vector<std::string>{"b1", "b2"}));
  EXPECT_EQ(Names(kCut), (std::vector<std::string>{"e1"}));
  EXPECT_EQ(Names(kA), (std::vector<std::string>{"a1", "a2"}));
  ASSERT_EQ(RunZt(m, {"library", "remove", "--printer", kCut, "e1"}).status, 0);
  EXPECT_EQ(Names(kA), (std::vector<std::string>{"a1", "a2"}));
  EXPECT_EQ(Names(kB), (std::vector<std::string>{"b1", "b2"}));
}

// Names an entry cannot have: characters the system's code page has not
// (the file keeps its display name in it) and bytes that are no UTF-8 are
// refused with the reason, never saved under another name.
TEST_F(LibrarySafety, NamesTheCodePageCannotHoldOrThatAreNoUtf8AreRefused) {
  const std::string naive = "na\xC3\xAFve\xE6\x97\xA5\xE6\x9C\xAC";  // naïve日本
  ZtResult save = Library({"save", naive});
  EXPECT_EQ(save.status, 1);
  EXPECT_TRUE(Has(save.err, "a character that the system's code page (932) has not")) << save.err;
  ZtResult bytes = Library({"save", "\xFF\xFEx"});
  EXPECT_EQ(bytes.status, 2);
  EXPECT_TRUE(Has(bytes.err, "must be UTF-8 text")) << bytes.err;
  const std::string odd = Export(m.path("\xFF.pvx"), "odd");
  ZtResult import = Library({"import", odd});
  EXPECT_EQ(import.status, 1);
  EXPECT_TRUE(Has(import.err, "must be UTF-8 text")) << import.err;
  EXPECT_EQ(Listing(), "");
  // A name of the code page is kept and recalled by that name.
  const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";  // 日本語
  Ok({"save", japanese, "--set", "Copies=2"});
  EXPECT_TRUE(Has(Listing(), japanese + "\t")) << Listing();
  EXPECT_EQ(Library({"recall", japanese, "-o", m.path("j.dm")}).status, 0);
}

// A damaged index hides no entry whose file is there: the opening says it
// was damaged and rebuilds it, names each entry it leaves out and why, and
// the next save keeps every entry.
TEST_F(LibrarySafety, ADamagedIndexKeepsItsEntriesAndSaysWhatItLeftOut) {
  Ok({"save", "e1"});
  Ok({"save", "e2"});
  Ok({"save", "e3"});
  const std::u16string index =
      u"Software\\VARDEN TRUSELO\\QUILM2\\VARDEN TRUSELO ZD-735\\ZD\\ZD_UIPROFILE\\Locate Info\\";
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (index + u"Count").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                            nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExW(k, u"count", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"3"), 4), ERROR_SUCCESS);
  RegCloseKey(k);
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (index + u"File Info 02").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &k, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExW(k, u"Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"Z:\\tmp"), 14), ERROR_SUCCESS);
  RegCloseKey(k);

  ZtResult list = Library({"list"});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_TRUE(Has(list.out, "e1\t")) << list.out;
  EXPECT_TRUE(Has(list.out, "e2\t")) << list.out;
  EXPECT_TRUE(Has(list.err, "the settings library's index was damaged (its count of entries is damaged)")) << list.err;
  EXPECT_TRUE(Has(list.err, "the entry \"e3\" (index record \"File Info 02\") is left out of the library: its file's "
                            "path leads off the machine's drive C:"))
      << list.err;
  Ok({"save", "n1"});
  list = Library({"list"});
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 3) << list.out;
  EXPECT_TRUE(Has(list.out, "e1\t") && Has(list.out, "e2\t") && Has(list.out, "n1\t")) << list.out;
  EXPECT_FALSE(Has(list.err, "damaged")) << "told once, and mended: " << list.err;
}

// Entries whose files carry one name list that name once: the entry whose
// file is so named keeps it, wherever it stands, and the other is listed
// under its file's name, which its file then carries, so that it keeps it
// when the first is renamed; the command says so. An index gone from the
// registry, and the printer's whole library key gone, list nothing, and the
// command says so and names the files (a new library without files says
// nothing).
TEST_F(LibrarySafety, OneNameListsOnceAndAnIndexGoneIsSaid) {
  const ZtResult fresh = Library({"list"});
  EXPECT_EQ(fresh.status, 0);
  EXPECT_EQ(fresh.err, "");
  Ok({"save", "e1", "--set", "Copies=4"});
  Ok({"save", "e2", "--set", "Copies=2"});
  // x.pvx: e2's settings under the name line of e1, shown first.
  std::string x = LibFile("e2.pvx");
  x.replace(x.find("*e2*"), 4, "*e1*");
  std::ofstream(m.path("C/ZT735 Library/ZD/x.pvx"), std::ios::binary) << x;
  const std::u16string index =
      u"Software\\VARDEN TRUSELO\\QUILM2\\VARDEN TRUSELO ZD-735\\ZD\\ZD_UIPROFILE\\Locate Info";
  auto key = [&](const std::u16string& sub) {
    HKEY k = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (index + u"\\" + sub).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &k, nullptr),
              ERROR_SUCCESS);
    return k;
  };
  auto dword = [](HKEY k, const char16_t* name, DWORD v) {
    RegSetValueExW(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
  };
  auto text = [](HKEY k, const char16_t* name, const std::u16string& value) {
    RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * 2));
  };
  HKEY k = key(u"File Info 02");
  text(k, u"Name", u"x");
  text(k, u"Extent", u"pvx");
  text(k, u"Path", u"C:\\ZT735 Library\\ZD");
  dword(k, u"File Type", 1);
  RegCloseKey(k);
  k = key(u"Turn");
  for (DWORD p : {0u, 1u, 2u}) dword(k, std::u16string(1, static_cast<char16_t>(u'0' + p)).c_str(), (p + 2) % 3);
  RegCloseKey(k);
  k = key(u"Count");
  dword(k, u"count", 3);
  RegCloseKey(k);

  ZtResult list = Library({"list"});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out.substr(0, list.out.find('\t')), "x") << list.out;
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 3) << list.out;
  EXPECT_TRUE(Has(list.out, "e1\tC:\\ZT735 Library\\ZD\\e1.pvx")) << list.out;
  EXPECT_FALSE(Has(list.out, "e1\tC:\\ZT735 Library\\ZD\\x.pvx")) << list.out;
  EXPECT_TRUE(Has(list.err, "the entry \"x\" (index record \"File Info 02\") is listed under its file's name, "
                            "which its file now carries: the name it carried is another entry's"))
      << list.err;
  ZtResult recall = Library({"recall", "x", "-o", m.path("x.dm")});
  EXPECT_EQ(recall.status, 0) << recall.err;
  Ok({"rename", "e1", "e9"});
  list = Library({"list"});
  EXPECT_EQ(list.err, "");
  EXPECT_TRUE(Has(list.out, "x\tC:\\ZT735 Library\\ZD\\x.pvx")) << list.out;
  EXPECT_TRUE(Has(list.out, "e9\tC:\\ZT735 Library\\ZD\\e9.pvx")) << list.out;
  EXPECT_FALSE(Has(list.out, "e1\t")) << list.out;

  const std::u16string profile = index.substr(0, index.rfind(u'\\'));
  const std::pair<std::u16string, std::string> gone[] = {
      {index, "the settings library's index is gone from the registry, so the library lists no entry of it"},
      {profile, "the settings library's key is gone from the registry (or held no library of this driver), so the "
                "library was made anew and lists no entry of it"},
  };
  for (const auto& [deleted, said] : gone) {
    ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, deleted.c_str()), ERROR_SUCCESS);
    list = Library({"list"});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out, "");
    EXPECT_TRUE(Has(list.err, said + "; its folder holds 3 settings files that no entry names")) << list.err;
    EXPECT_TRUE(Has(list.err, m.path("C/ZT735 Library/ZD/e2.pvx"))) << list.err;
    EXPECT_TRUE(Has(list.err, "move it out of that folder and import it")) << list.err;
  }
}

// A library of 25 entries replaces an entry in its place and refuses a new
// one, saying why.
TEST_F(LibrarySafety, AFullLibraryReplacesAnEntryAndRefusesANewOneWithTheReason) {
  Ok({"save", "e1"});
  // Twenty-four more entries as the library keeps them: files and index.
  const std::string one = LibFile("e1.pvx");
  const std::u16string index =
      u"Software\\VARDEN TRUSELO\\QUILM2\\VARDEN TRUSELO ZD-735\\ZD\\ZD_UIPROFILE\\Locate Info\\";
  auto key = [&](const std::u16string& sub) {
    HKEY k = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (index + sub).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                              nullptr),
              ERROR_SUCCESS);
    return k;
  };
  auto text = [](HKEY k, const char16_t* name, const std::u16string& value) {
    RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * 2));
  };
  auto number = [](HKEY k, const char16_t* name, DWORD value) {
    RegSetValueExW(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  };
  HKEY turn = key(u"Turn");
  for (int i = 0; i < 25; ++i) {
    const std::string name = "e" + std::to_string(i + 1);
    if (i > 0) {
      std::string file = one;
      file.replace(file.find("name=*e1*"), 9, "name=*" + name + "*");
      std::ofstream(m.path("C/ZT735 Library/ZD/" + name + ".pvx"), std::ios::binary) << file;
    }
    char16_t slot[] = u"File Info 00";
    slot[10] = static_cast<char16_t>(u'0' + i / 10);
    slot[11] = static_cast<char16_t>(u'0' + i % 10);
    HKEY info = key(slot);
    text(info, u"Name", std::u16string(name.begin(), name.end()));
    text(info, u"Extent", u"pvx");
    text(info, u"Path", u"C:\\ZT735 Library\\ZD");
    number(info, u"File Type", 1);
    RegCloseKey(info);
    const std::string position = std::to_string(i);
    number(turn, std::u16string(position.begin(), position.end()).c_str(), static_cast<DWORD>(i));
  }
  RegCloseKey(turn);
  HKEY count = key(u"Count");
  number(count, u"count", 25);
  RegCloseKey(count);
  const std::string listing = Listing();
  ASSERT_EQ(std::count(listing.begin(), listing.end(), '\n'), 25) << listing;

  Ok({"save", "e7", "--set", "Copies=7", "--comment", "seven"});
  EXPECT_EQ(Listing(), std::string(listing).replace(listing.find("e7.pvx\tusable\t") + 14, 0, "seven"));
  EXPECT_TRUE(Has(LibFile("e7.pvx"), "\r\nCopies=7\r\n"));
  ZtResult full = Library({"save", "e26"});
  EXPECT_EQ(full.status, 1);
  EXPECT_TRUE(Has(full.err, "the library is full (25 entries); remove an entry first")) << full.err;
  EXPECT_FALSE(std::filesystem::exists(m.path("C/ZT735 Library/ZD/e26.pvx")));
}

// A removed entry's file stays in the library's folder: an import of a file
// of that name says so and how to go on.
TEST_F(LibrarySafety, AnImportMeetingARemovedEntrysFileSaysWhatToDo) {
  Ok({"save", "old"});
  Ok({"remove", "old"});
  std::filesystem::create_directory(m.path("in"));
  const std::string file = Export(m.path("in/old.pvx"), "fresh");
  ZtResult r = Library({"import", file});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Has(r.err, "still holds the file 'old.pvx' of an entry removed earlier")) << r.err;
  EXPECT_TRUE(Has(r.err, "remove that file (" + m.path("C/ZT735 Library/ZD/old.pvx") + ")")) << r.err;
  std::filesystem::remove(m.path("C/ZT735 Library/ZD/old.pvx"));
  Ok({"import", file});
  EXPECT_TRUE(Has(Listing(), "fresh\tC:\\ZT735 Library\\ZD\\old.pvx")) << Listing();
}

// A settings file is read as the profile functions read it: a Copies line
// of any spelling they take gives 3 copies through both imports, and a line
// that no setting reads is named with its number and the key nearest to it.
// A file without its settings section is refused by both.
TEST_F(LibrarySafety, BothImportsReadLinesAsTheProfileFunctionsDo) {
  const std::string base = ReadWholeFile(Export(m.path("base.pvx"), "base"));
  const size_t at = base.find("\r\nCopies=") + 2, end = base.find("\r\n", at);
  const std::string typo = std::to_string(std::count(base.begin(), base.begin() + at, '\n') + 2);
  int n = 0;
  for (const char* line : {"Copies = 3", "copies=3", "Copies\t=\t3"}) {
    const std::string name = "c" + std::to_string(++n), file = m.path(name + ".pvx");
    std::string text = base;
    text.replace(at, end - at, std::string(line) + "\r\nCopiess=4");
    text.replace(text.find("name=*base*"), 11, "name=*" + name + "*");
    std::ofstream(file, std::ios::binary) << text;
    ZtResult settings = RunZt(m, {"settings", "import", "--printer", "ZD", file, "-o", m.path(name + ".dm")});
    ZtResult library = Library({"import", file});
    for (const ZtResult* r : {&settings, &library}) {
      EXPECT_EQ(r->status, 0) << line << ": " << r->err;
      EXPECT_TRUE(Has(r->err, file + ": line " + typo + ": the key \"Copiess\" of [ZD_SETTING LIBRARY UIPARAM] is "
                                                       "read by no setting; it is left out (did you mean \"Copies\"?)"))
          << r->err;
    }
    ASSERT_EQ(Library({"recall", name, "-o", m.path(name + "r.dm")}).status, 0);
    for (const std::string& dm : {name + ".dm", name + "r.dm"}) {
      const std::string bytes = ReadWholeFile(m.path(dm));
      ASSERT_GT(bytes.size(), 87u) << dm;
      EXPECT_EQ(static_cast<uint8_t>(bytes[86]) | static_cast<uint8_t>(bytes[87]) << 8, 3) << line << ": dmCopies";
    }
  }
  const size_t header = base.find("[ZD_SETTING LIBRARY UIPARAM]");
  const std::string headerLine = std::to_string(std::count(base.begin(), base.begin() + header, '\n') + 1);
  struct Case {
    std::string header, why;
  } cases[] = {
      {"[ZD_SETTING LIBRARY UIPARAMS]", "opens the section [ZD_SETTING LIBRARY UIPARAMS], which no reader reads"},
      {"[ZD_SETTING LIBRARY UIPARAM", "opens the section [ZD_SETTING LIBRARY UIPARAM], which no reader reads"},
  };
  for (const Case& c : cases) {
    std::string text = base;
    text.replace(header, 28, c.header);
    std::ofstream(m.path("nosettings.pvx"), std::ios::binary) << text;
    ZtResult settings = RunZt(m, {"settings", "import", "--printer", "ZD", m.path("nosettings.pvx"), "-o", m.path("x.dm")});
    ZtResult library = Library({"import", m.path("nosettings.pvx")});
    for (const ZtResult* r : {&settings, &library}) {
      EXPECT_EQ(r->status, 1) << c.header;
      EXPECT_TRUE(Has(r->err, "the file has no section [ZD_SETTING LIBRARY UIPARAM]")) << r->err;
      EXPECT_TRUE(Has(r->err, "line " + headerLine + " " + c.why)) << r->err;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(m.path("x.dm")));
}

// A settings file whose lines end in a line feed alone (edited on this
// system) is taken alike by both imports, with its values; so is one of
// nearly the largest size.
TEST_F(LibrarySafety, BothImportsTakeTheSameFiles) {
  std::string text = ReadWholeFile(Export(m.path("lf.pvx"), "lf", {{"Copies", "3"}}));
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  std::ofstream(m.path("lf.pvx"), std::ios::binary) << text;
  std::string big = ReadWholeFile(Export(m.path("big.pvx"), "big", {{"Copies", "4"}}));
  while (big.size() + 3 < kUsetMaxFileBytes) big += "=\r\n";
  std::ofstream(m.path("big.pvx"), std::ios::binary) << big;
  for (const auto& [file, copies] : {std::pair<std::string, std::string>{"lf", "(3 copies of"}, {"big", "(4 copies of"}}) {
    ZtResult settings =
        RunZt(m, {"settings", "import", "--printer", "ZD", m.path(file + ".pvx"), "-o", m.path(file + ".dm")});
    ASSERT_EQ(settings.status, 0) << file << ": " << settings.err;
    Ok({"import", m.path(file + ".pvx")});
    ASSERT_EQ(Library({"recall", file, "-o", m.path(file + "2.dm")}).status, 0);
    for (const char* dm : {".dm", "2.dm"}) {
      ZtResult job = RunZt(m, {"print", "--printer", "ZD", "--devmode", m.path(file + dm), "-o", m.path("j.prn")});
      EXPECT_TRUE(Has(job.err, copies)) << file << dm << ": " << job.err;
    }
  }
}

TEST_F(LibrarySafety, ParallelChangesOfTheLibraryAreAllKept) {
  std::vector<std::vector<std::string>> saves;
  for (int i = 1; i <= 8; ++i) saves.push_back({"library", "save", "--printer", "ZD", "p" + std::to_string(i)});
  for (const ZtResult& r : RunTogether(saves)) EXPECT_EQ(r.status, 0) << r.err;
  std::string listing = Listing();
  for (int i = 1; i <= 8; ++i) EXPECT_TRUE(Has(listing, "p" + std::to_string(i) + "\t")) << listing;

  // Renames, removals, imports and saves at once.
  const std::string i1 = Export(m.path("i1.pvx"), "i1"), i2 = Export(m.path("i2.pvx"), "i2");
  const std::vector<std::vector<std::string>> mixed = {
      {"library", "rename", "--printer", "ZD", "p1", "q1"}, {"library", "rename", "--printer", "ZD", "p2", "q2"},
      {"library", "remove", "--printer", "ZD", "p3"},       {"library", "remove", "--printer", "ZD", "p4"},
      {"library", "import", "--printer", "ZD", i1},         {"library", "import", "--printer", "ZD", i2},
      {"library", "save", "--printer", "ZD", "s1"},         {"library", "save", "--printer", "ZD", "s2"},
  };
  for (const ZtResult& r : RunTogether(mixed)) EXPECT_EQ(r.status, 0) << r.err;
  listing = Listing();
  for (const char* name : {"q1", "q2", "p5", "p6", "p7", "p8", "i1", "i2", "s1", "s2"})
    EXPECT_TRUE(Has(listing, std::string(name) + "\tC:")) << name << "\n" << listing;
  for (const char* name : {"p1\t", "p2\t", "p3\t", "p4\t"}) EXPECT_FALSE(Has(listing, name)) << listing;
}

TEST_F(LibrarySafety, ParallelChangesOfTheStoredDefaultAreAllKept) {
  const std::map<std::string, std::string> changes = {
      {"Copies=5", "(Copies): 5"},          {"lpOrientation=2", "(lpOrientation)"},
      {"lpDither=2", "(lpDither)"},           {"SaveToner=1", "(SaveToner)"},
      {"PaperLess_Check=1", "(PaperLess_Check)"}, {"Sort_Check=0", "(Sort_Check)"},
      {"lpMediaSource=2", "(lpMediaSource)"}, {"lpSmoothing=3", "(lpSmoothing): 3"},
  };
  std::vector<std::vector<std::string>> runs;
  for (const auto& [set, shown] : changes) runs.push_back({"defaults", "--printer", "ZD", "--set", set});
  for (const ZtResult& r : RunTogether(runs)) EXPECT_EQ(r.status, 0) << r.err;
  ZtResult shown = RunZt(m, {"defaults", "--printer", "ZD"});
  for (const auto& [set, line] : changes) EXPECT_TRUE(Has(shown.out, line)) << set << " was lost:\n" << shown.out;
}

TEST_F(LibrarySafety, ScratchFilesOfEndedCommandsAreRemoved) {
  WCHAR dir[MAX_PATH], mine[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, dir), 0u);
  ASSERT_NE(GetTempFileNameW(dir, u"pvx", 0, mine), 0u);  // of this running process: kept
  // A command killed while it held its scratch files (its process is gone).
  pid_t pid = fork();
  if (pid == 0) {
    WCHAR a[MAX_PATH], b[MAX_PATH];
    _exit(GetTempFileNameW(dir, u"pvx", 0, a) && GetTempFileNameW(dir, u"pvx", 0, b) ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  auto scratch = [&] {
    int n = 0;
    for (const auto& f : std::filesystem::directory_iterator(m.path("C/TEMP"))) n += f.path().extension() == ".TMP";
    return n;
  };
  ASSERT_EQ(scratch(), 3);
  EXPECT_EQ(Library({"list"}).status, 0);
  EXPECT_EQ(scratch(), 1);
  EXPECT_NE(GetFileAttributesW(mine), INVALID_FILE_ATTRIBUTES);
  DeleteFileW(mine);

  // A form print killed while it wrote the new form beside the old one: the
  // next print removes it, wherever the form was; one being written stays.
  std::filesystem::create_directory(m.path("C/FORMS"));
  WCHAR writing[MAX_PATH];
  ASSERT_NE(GetTempFileNameW(u"C:\\FORMS", u"qmr", 0, writing), 0u);
  pid = fork();
  if (pid == 0) {
    WCHAR a[MAX_PATH], b[MAX_PATH];
    _exit(GetTempFileNameW(u"C:\\", u"qmr", 0, a) && GetTempFileNameW(u"C:\\FORMS", u"qmr", 0, b) ? 0 : 1);
  }
  waitpid(pid, &status, 0);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  auto forms = [&] {
    int n = 0;
    for (const auto& f : std::filesystem::recursive_directory_iterator(m.path("C")))
      n += f.path().filename().string().rfind("qmr", 0) == 0;
    return n;
  };
  ASSERT_EQ(forms(), 3);
  EXPECT_EQ(RunZt(m, {"print", "--printer", "ZD", "-o", m.path("job.prn")}).status, 0);
  EXPECT_EQ(forms(), 1);
  EXPECT_NE(GetFileAttributesW(writing), INVALID_FILE_ATTRIBUTES);
  DeleteFileW(writing);
}

}  // namespace
