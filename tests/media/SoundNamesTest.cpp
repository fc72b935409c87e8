// Every sound id the program or its shipped data names must be found where it
// plays, with its file: a missing id plays nothing and says nothing.
#include "engine/core/File.h"
#include "engine/media/PlayList.h"
#include "engine/media/SoundManager.h"
#include "tests/media/FakeAudioEngine.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Names = std::map<std::string, std::string>; // id -> where it is named

// The text without its comments; string literals are kept whole.
std::string WithoutComments(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A single quote takes the same path, so a character literal such as '"' cannot open a
        // string.
        if (c == '"' || c == '\'') {
            const size_t start = i;
            for (++i; i < text.size() && text[i] != c; ++i) {
                // A backslash skips the next character, so in "a\"b" the escaped quote does not
                // end the literal, and "//" inside a literal is never taken for a comment.
                i += text[i] == '\\' ? 1 : 0;
            }
            // Copies from the opening quote through the closing one. On an unclosed literal i
            // equals the size, and append clamps the count to what is left.
            out.append(text, start, i - start + 1);
        } else if (text.compare(i, 2, "//") == 0) {
            // The newline is kept so lines stay apart, and the loop's ++i then steps past it. If
            // no newline follows, the comment runs to the end and the rest is dropped.
            i = text.find('\n', i);
            if (i == std::string::npos) {
                break;
            }
            out += '\n';
        } else if (text.compare(i, 2, "/*") == 0) {
            i = text.find("*/", i + 2);
            if (i == std::string::npos) {
                break;
            }
            // Leaves i on the closing '/', which the loop's ++i skips.
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// The pieces between ';', '{' and '}' that mention "sound" or "Music".
std::vector<std::string> Statements(const std::string& text) {
    // Pieces end at ';', '{' or '}', and the separator itself is dropped. "ound" matches both
    // "Sound" and "sound". For example, if (a) { PlaySound("hint"); } yields "if (a) ", "
    // PlaySound("hint")" and " ", and only the middle piece is kept.
    std::vector<std::string> statements;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(";{}", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string piece = text.substr(start, end - start);
        if (piece.find("ound") != std::string::npos || piece.find("Music") != std::string::npos) {
            statements.push_back(piece);
        }
        start = end + 1;
    }
    return statements;
}

void AddLiterals(const std::string& text, const std::string& where, Names& names) {
    // Collects every non-empty double-quoted literal in text. emplace keeps the first place an id
    // was seen when several files name it.
    static const std::regex literal("\"([^\"]*)\"");
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
        if (!(*it)[1].str().empty()) {
            names.emplace((*it)[1].str(), where);
        }
    }
}

// The sound and music ids the sources name: literals passed to a function
// whose name ends in "Sound", constants and members named for a sound, and
// the defaults of attributes named for a sound.
void ScanSources(Names& sounds, Names& music) {
    // Matches names ending in "Sound" followed by "(", skips calls with empty parentheses, and
    // captures the arguments up to ';' or '{'. Any literal among them counts, so both branches of
    // a conditional argument are taken.
    static const std::regex call(R"(\b\w*Sound\s*\((?!\s*\))([^;{]*))");
    // IsSoundPlaying needs its own pattern: "Sound" is not the end of its name, so the call
    // pattern misses it.
    static const std::regex query(R"(\bIsSoundPlaying\s*\(([^;{]*))");
    // A name starting with k or m and containing "Sound" that is assigned a literal, as in
    // kHintSound = "hint".
    static const std::regex constant(R"(\b[km]\w*Sound\w*\s*=\s*("[^"]*"))");
    // A literal whose text holds "sound" in any case, followed by a comma and a second literal;
    // that second literal is taken as a default id.
    static const std::regex attribute(R"re("(\w*sound\w*)"\s*,\s*("[^"]*"))re",
                                      std::regex::icase);
    // Captures only the first argument of the two music calls, and only when it is a non-empty
    // literal.
    static const std::regex musicCall(R"re(\b(?:PlayMusic|IsMusicPlaying)\s*\(\s*"([^"]+)")re");
    for (const char* folder : {"engine", "game", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(korvtest::SourceDir() + "/" +
                                                                  folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") {
                continue;
            }
            const std::string where = fs::relative(entry.path(), korvtest::SourceDir()).string();
            // Statement by statement, and only those that mention a sound or
            // music: the patterns stay cheap on whole files.
            for (const std::string& text :
                 Statements(WithoutComments(korvtest::ReadFile(entry.path().string())))) {
                for (const std::regex* pattern : {&call, &query, &constant}) {
                    for (std::sregex_iterator it(text.begin(), text.end(), *pattern), end;
                         it != end; ++it) {
                        AddLiterals((*it)[1].str(), where, sounds);
                    }
                }
                for (std::sregex_iterator it(text.begin(), text.end(), attribute), end; it != end;
                     ++it) {
                    const std::string name = (*it)[1].str();
                    // "sounds" is a list of timed cues, "soundlist" a list's name.
                    if (name != "sounds" && name != "soundlist") {
                        AddLiterals((*it)[2].str(), where, sounds);
                    }
                }
                for (std::sregex_iterator it(text.begin(), text.end(), musicCall), end;
                     it != end; ++it) {
                    // Music ids go in directly: the pattern already captured the text inside the
                    // quotes.
                    music.emplace((*it)[1].str(), where);
                }
            }
        }
    }
}

bool IsNumber(const std::string& text) {
    // Tokens made only of digits, '.' and '-', such as "2.5" or "-1", are the seconds of timed
    // cues and are not checked as ids.
    return !text.empty() && text.find_first_not_of("0123456789.-") == std::string::npos;
}

std::string Trim(const std::string& text) {
    // Trims only spaces and tabs. An all-blank token becomes empty, and the caller skips it.
    const size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsDefinition(const TiXmlElement& element) {
    // An element of one of these four kinds that has an id defines a sound rather than naming one,
    // so its own attributes are not checked.
    const std::string kind = element.Value();
    return (kind == "sound" || kind == "voice" || kind == "music" || kind == "music1") &&
           element.Attribute("id") != nullptr;
}

// Walks a data file: every attribute named for a sound is checked against the
// program's lists and the sound lists of the file that hold the element (a
// stage's list for its levels, a room's own list for its objects).
class DataWalk {
public:
    DataWalk(const std::set<std::string>& global, std::string file)
        : mGlobal(global), mFile(std::move(file)) {}

    // scope is taken by value. Definitions among this element's children are added before its
    // attributes are checked, so an element may name a sound it holds. The enlarged set passes
    // down to descendants but never back to siblings or the parent.
    void Walk(const TiXmlElement& element, std::set<std::string> scope) {
        for (const TiXmlElement* child = element.FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            if (IsDefinition(*child)) {
                scope.insert(child->Attribute("id"));
                const char* name = child->Attribute("name");
                // Each definition's name plus ".ogg" must be an existing file.
                EXPECT_TRUE(name && FileExists(std::string(name) + ".ogg"))
                    << mFile << ": sound \"" << child->Attribute("id") << "\" has no file";
            }
        }
        for (const TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next()) {
            std::string key = a->Name();
            // Lowercasing lets "clickSound" and "CLICKSOUND" both count as attributes named for a
            // sound.
            std::transform(key.begin(), key.end(), key.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (IsDefinition(element) || key.find("sound") == std::string::npos ||
                key == "soundlist") {
                continue;
            }
            // Lists are separated by ',' or ';'; timed cues carry their seconds.
            std::string token;
            // The trailing "," makes the last token end like the others. For "hint;2.5, tip" the
            // tokens are "hint", "2.5" and "tip", and the number is passed over.
            for (const char c : std::string(a->Value()) + ",") {
                if (c != ',' && c != ';') {
                    token += c;
                    continue;
                }
                token = Trim(token);
                if (!token.empty() && !IsNumber(token)) {
                    ++mChecked;
                    // An id passes if the program's lists define it, or if any list enclosing this
                    // element does.
                    EXPECT_TRUE(mGlobal.count(token) || scope.count(token))
                        << mFile << ": <" << element.Value() << " " << a->Name() << "=\"" << token
                        << "\"> names no sound";
                    // Recorded whether or not it was found, so the stage check in the test sees
                    // every name the data uses.
                    mUsed.insert(token);
                }
                token.clear();
            }
        }
        for (const TiXmlElement* child = element.FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            Walk(*child, scope);
        }
    }

    // Counts names checked across the whole walk; the test sums it over all files.
    int mChecked = 0;
    std::set<std::string> mUsed;

private:
    // Held by reference, so the set passed in must outlive the walk.
    const std::set<std::string>& mGlobal;
    std::string mFile;
};

class SoundNamesTest : public testing::Test {
protected:
    void SetUp() override {
        // The asset root is set before the manager exists, so LoadConfig reads the demo
        // sounds.xml.
        SetAssetsRoot(korvtest::DemoAssetsRoot());
        mManager = TSoundManager::CreateWith(&mEngine, false);
        mManager->LoadConfig("sounds.xml");
        ASSERT_TRUE(mManager->FindSoundPlayList("sound"));
    }
    void TearDown() override { TSoundManager::Destroy(); }

    // The entry PlaySound finds for the id in the program's own lists.
    SharedPtr<TAlSoundInfo> Find(const std::string& id) {
        for (const char* list : {"sound", "voice"}) {
            if (SharedPtr<TSoundPlayList> found = mManager->FindSoundPlayList(list)) {
                if (SharedPtr<TAlSoundInfo> entry = found->FindSound(id)) {
                    return entry;
                }
            }
        }
        // Empty when neither list exists or neither holds the id.
        return SharedPtr<TAlSoundInfo>();
    }

    korvtest::FakeAudioEngine mEngine;
    TSoundManager* mManager = nullptr;
};

TEST_F(SoundNamesTest, EverySoundTheProgramNamesIsInTheSoundListWithItsFile) {
    Names sounds;
    Names music;
    ScanSources(sounds, music);
    // The scan sees each way the program names a sound.
    for (const char* id : {"hint", "showpocket", "collection_item_catch", "btnmouseenter",
                           "drop_tool", "wrongmosaic", "bomb"}) {
        // These ids must turn up, so a pattern that stops matching fails here instead of letting
        // the loop below pass on an empty set.
        EXPECT_TRUE(sounds.count(id)) << id;
    }
    for (const auto& [id, where] : sounds) {
        SharedPtr<TAlSoundInfo> entry = Find(id);
        ASSERT_TRUE(entry) << where << " names the sound \"" << id << "\"";
        EXPECT_TRUE(FileExists(entry->mFilePath.substr(7))) << id;
    }
    ASSERT_TRUE(music.count("mainmenu"));
    for (const auto& [id, where] : music) {
        bool found = false;
        for (const char* list : {"music", "music1"}) {
            // Both music lists are taken to exist from the config. The || stops looking once one
            // list has the id.
            found = found || mManager->FindMusicPlayList(list)->FindSound(id);
        }
        EXPECT_TRUE(found) << where << " names the music \"" << id << "\"";
    }
}

TEST_F(SoundNamesTest, EverySoundTheDataNamesPlaysFromTheListsThatHoldIt) {
    std::set<std::string> global;
    for (const char* list : {"sound", "voice"}) {
        for (const SharedPtr<TAlSoundInfo>& entry :
             mManager->FindSoundPlayList(list)->GetEntries()) {
            // Ids from the program's own lists are valid in every data file.
            global.insert(entry->mId);
        }
    }
    int checked = 0;
    std::set<std::string> used;
    for (const auto& entry : fs::recursive_directory_iterator(korvtest::DemoAssetsRoot())) {
        if (entry.path().extension() != ".xml") {
            continue;
        }
        const std::string file =
            fs::relative(entry.path(), korvtest::DemoAssetsRoot()).generic_string();
        TiXmlDocument doc;
        ASSERT_TRUE(doc.LoadFile(entry.path().string().c_str())) << file;
        DataWalk walk(global, file);
        // Each file starts with an empty scope, so a list in one file never covers names in
        // another.
        walk.Walk(*doc.RootElement(), {});
        checked += walk.mChecked;
        used.insert(walk.mUsed.begin(), walk.mUsed.end());
    }
    // At least ten names must be checked, so a walk that finds no attributes cannot pass silently.
    EXPECT_GE(checked, 10);

    // Each stage's own sounds are loaded at every level start: its levels play them.
    TiXmlDocument stages;
    ASSERT_TRUE(stages.LoadFile((korvtest::DemoAssetsRoot() + "stages.xml").c_str()));
    int stageSounds = 0;
    for (const char* campaign : {"stages", "stagesusual"}) {
        const TiXmlElement* list = stages.RootElement()->FirstChildElement(campaign);
        ASSERT_NE(list, nullptr) << campaign;
        for (const TiXmlElement* stage = list->FirstChildElement("stage"); stage;
             stage = stage->NextSiblingElement("stage")) {
            for (const TiXmlElement* sound = stage->FirstChildElement("sound"); sound;
                 sound = sound->NextSiblingElement("sound")) {
                ++stageSounds;
                // used gathers names from every data file, so a stage sound passes if any file
                // names it.
                EXPECT_TRUE(used.count(sound->Attribute("id")))
                    << "no level plays the stage sound \"" << sound->Attribute("id") << "\"";
            }
        }
    }
    // Fails if neither campaign has a stage sound, since the loop would then check nothing.
    EXPECT_GE(stageSounds, 1);
}

} // namespace
