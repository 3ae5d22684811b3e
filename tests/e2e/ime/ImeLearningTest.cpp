// Nothing learnt survives the session: a word pinyin learnt from one visitor's pick is ranked as it
// was shipped in the next session, and neither the session nor the input method ever writes the
// shipped files.
#include "ImeFixture.h"
#include "TestText.h"

#include <X11/keysym.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

// Every file of a folder and its bytes, by its path in the folder.
std::map<std::string, std::string> Files(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    if (entry.is_regular_file()) files[std::filesystem::relative(entry.path(), dir)] = ReadFile(entry.path());
  return files;
}

bool AllChinese(const std::string& text) {
  return !text.empty() && text.size() % 3 == 0 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (unsigned char)c >= 0x80; });
}

} // namespace

class ImeLearningTest : public ImeTest {
protected:
  // Starts the session and switches the page's field to pinyin.
  void StartTypingPinyin() {
    ASSERT_NE(StartSession(), 0u);
    ASSERT_NO_FATAL_FAILURE(TouchPageField("field"));
    ASSERT_TRUE(WaitForPinyin(false));
    Chord({XK_Shift_L, XK_Control_L});
    ASSERT_TRUE(WaitForPinyin(true));
    typed_.clear();
  }

  // Types the syllables on a physical keyboard and picks a candidate by its key (the space bar
  // for the first); the word it added to the field, or nothing.
  std::string Pick(const std::string& pinyin, unsigned long key) {
    x_.Type(pinyin);
    if (!WaitForCandidates()) return "";
    x_.Key(key);
    std::string value;
    if (!WaitUntil([&] {
          value = Reported("value");
          return value.size() == typed_.size() + 6 && value.starts_with(typed_) && AllChinese(value);
        }))
      return "";
    const std::string word = value.substr(typed_.size());
    typed_ = value;
    return word;
  }

private:
  std::string typed_;
};

TEST_P(ImeLearningTest, AWordPinyinLearntIsForgottenWithTheSession) {
  const std::map<std::string, std::string> shipped = Files(InstallDir() + "/fcitx5");
  ASSERT_FALSE(shipped.empty());

  // The visitor picks the second candidate, and pinyin ranks it first from then on.
  ASSERT_NO_FATAL_FAILURE(StartTypingPinyin());
  const std::string learnt = EnvironmentOf(InputMethod(), "XDG_DATA_HOME").value_or("");
  ASSERT_FALSE(learnt.empty());
  const std::string picked = Pick("shiyan", XK_2);
  ASSERT_FALSE(picked.empty()) << "no candidate was picked";
  ASSERT_EQ(Pick("shiyan", XK_space), picked) << "pinyin did not learn the pick, so this test proves nothing";
  EXPECT_EQ(Session().Stop(10000), 0);
  EXPECT_TRUE(WaitUntil([&] { return InputMethods().empty(); }));
  EXPECT_FALSE(std::filesystem::exists(learnt)) << "what pinyin learnt stayed on the disk";

  // The next session starts with nothing learnt: the shipped ranking.
  ASSERT_NO_FATAL_FAILURE(StartTypingPinyin());
  const std::string data = EnvironmentOf(InputMethod(), "XDG_DATA_HOME").value_or("");
  ASSERT_FALSE(data.empty());
  EXPECT_TRUE(Files(data).empty()) << "the input method starts with data of an earlier run";
  const std::string first = Pick("shiyan", XK_space);
  EXPECT_FALSE(first.empty()) << "no candidate was picked";
  EXPECT_NE(first, picked) << "the last session's pick is still ranked first";
  EXPECT_EQ(Files(InstallDir() + "/fcitx5"), shipped) << "the shipped configuration was written";
}

// The window manager plays no part in what the input method learns.
INSTANTIATE_TEST_SUITE_P(, ImeLearningTest, ::testing::Values(false),
                         [](const auto& info) { return info.param ? "Openbox" : "NoWindowManager"; });
