// How an export replaces a file that is already there, as a user who is not root: it
// writes what a plain write would write, refuses what a plain write would refuse, and
// leaves links, owners, modes and attributes as a plain write leaves them. Run as root,
// the tests set the files up and export in a child that has dropped to nobody.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <set>
#include <system_error>
#include <tuple>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "export_streams.hpp"
#include "request_builders.hpp"
#include "sheet_rendering.hpp"
#include "test_support.hpp"

namespace pagora::raster {
namespace {

using namespace testing_support;
namespace fs = std::filesystem;

const bool kRoot = ::geteuid() == 0;
// The user who exports: nobody when the tests run as root, else the tester.
const uid_t kUser = kRoot ? 65534 : ::geteuid();
const gid_t kUserGroup = kRoot ? 65534 : ::getegid();
constexpr uid_t kOtherUser = 65533;

const std::string kDenied = "pagora-write-failed: Permission denied (os error 13)";
const std::string kRenderFailed = "pagora-render-failed-page-6: gone";

void os_check(int rc, const std::string& what) {
  if (rc != 0) throw std::system_error(errno, std::generic_category(), what);
}

void give(const fs::path& path, uid_t uid, gid_t gid, mode_t mode) {
  os_check(::chown(path.c_str(), uid, gid), "chown " + path.string());
  os_check(::chmod(path.c_str(), mode), "chmod " + path.string());
}

// The folders of one case: the user's own, one the user may not write, a sticky one of
// root's, and the one the export takes as its temporary folder.
class Scene {
 public:
  Scene() {
    for (const fs::path& folder : {home, locked, sticky, staging}) fs::create_directory(folder);
    give(home, kUser, kUserGroup, 0755);
    give(locked, kUser, kUserGroup, 0755);
    give(sticky, ::geteuid(), ::getegid(), 01777);
    give(staging, kUser, kUserGroup, 0700);
  }
  ~Scene() { ::chmod(locked.c_str(), 0755); }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Once its files are there.
  void lock() const { os_check(::chmod(locked.c_str(), 0555), "chmod " + locked.string()); }

  // "{folder}/{name}" of every entry of every folder, sorted.
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const fs::path& folder : {home, locked, sticky, staging}) {
      for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry_name(entry.path()));
    }
    return names;
  }
  static std::string entry_name(const fs::path& path) {
    return (path.parent_path().filename() / path.filename()).string();
  }

  TempDir base;
  const fs::path home = base / "home";
  const fs::path locked = base / "locked";
  const fs::path sticky = base / "sticky";
  const fs::path staging = base / "staging";
};

struct Target {
  fs::path path;                      // exported to
  fs::path file;                      // the file it names
  std::vector<fs::path> other_names;  // of the same file

  Target with_file(fs::path named) && {
    file = std::move(named);
    return std::move(*this);
  }
};

Target earlier_file(const fs::path& path, uid_t uid, gid_t gid, mode_t mode) {
  write_text(path, "earlier");
  give(path, uid, gid, mode);
  return {path, path, {}};
}

Target link_to(const fs::path& link, const fs::path& file) {
  fs::create_symlink(file.filename(), link);
  os_check(::lchown(link.c_str(), kUser, kUserGroup), "lchown " + link.string());
  return {link, file, {}};
}

// A link to `file` by its full path, made by `owner`.
Target link_by(uid_t owner, const fs::path& link, const fs::path& file) {
  fs::create_symlink(file, link);
  os_check(::lchown(link.c_str(), owner, owner), "lchown " + link.string());
  return {link, file, {}};
}

// The user's file that a link in another folder names.
fs::path users_notes(const Scene& s, const std::string& stem) {
  return earlier_file(s.home / (stem + "-notes.pdf"), kUser, kUserGroup, 0644).file;
}

bool keeps_user_attributes(const fs::path& folder) {
  const fs::path probe = folder / "probe";
  write_text(probe, "");
  const bool kept = ::setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0;
  fs::remove(probe);
  return kept;
}

// Who sets the case up or exports.
enum class Needs { Nothing, SecondUser, ExportAsRoot, UserAttributes };

struct ReplaceCase {
  const char* name;
  Needs needs;
  bool refused;
  Target (*prepare)(const Scene&, const std::string& stem);
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

const ReplaceCase kCases[] = {
    {"OwnReadOnlyFile", Needs::Nothing, true,
     [](const Scene& s, const std::string& stem) {
       return earlier_file(s.home / (stem + ".pdf"), kUser, kUserGroup, 0444);
     }},
    {"RootsFileInTheUsersFolder", Needs::SecondUser, true,
     [](const Scene& s, const std::string& stem) { return earlier_file(s.home / (stem + ".pdf"), 0, 0, 0644); }},
    {"LinkToAFile", Needs::Nothing, false,
     [](const Scene& s, const std::string& stem) {
       const Target file = earlier_file(s.home / (stem + "-file.pdf"), kUser, kUserGroup, 0644);
       return link_to(s.home / (stem + ".pdf"), file.file);
     }},
    {"DanglingLink", Needs::Nothing, false,
     [](const Scene& s, const std::string& stem) {
       return link_to(s.home / (stem + ".pdf"), s.home / (stem + "-new.pdf"));
     }},
    {"SecondHardLink", Needs::Nothing, false,
     [](const Scene& s, const std::string& stem) {
       Target target = earlier_file(s.home / (stem + ".pdf"), kUser, kUserGroup, 0644);
       target.other_names.push_back(s.home / (stem + "-twin.pdf"));
       fs::create_hard_link(target.file, target.other_names[0]);
       return target;
     }},
    {"RootOverTheUsersFile", Needs::ExportAsRoot, false,
     [](const Scene& s, const std::string& stem) {
       return earlier_file(s.home / (stem + ".pdf"), kUser, kUserGroup, 0640);
     }},
    {"FolderNotWritable", Needs::Nothing, false,
     [](const Scene& s, const std::string& stem) {
       return earlier_file(s.locked / (stem + ".pdf"), kUser, kUserGroup, 0644);
     }},
    // Files in a shared sticky folder are written as the kernel lets them be written there.
    {"OthersFileInAStickyFolder", Needs::SecondUser, true,
     [](const Scene& s, const std::string& stem) {
       return earlier_file(s.sticky / (stem + ".pdf"), kOtherUser, kOtherUser, 0666);
     }},
    {"UsersFileInAStickyFolderExportedByRoot", Needs::ExportAsRoot, true,
     [](const Scene& s, const std::string& stem) {
       return earlier_file(s.sticky / (stem + ".pdf"), kUser, kUserGroup, 0666);
     }},
    {"OwnFileInAStickyFolder", Needs::Nothing, false,
     [](const Scene& s, const std::string& stem) {
       return earlier_file(s.sticky / (stem + ".pdf"), kUser, kUserGroup, 0644);
     }},
    {"FolderOwnersFileInAStickyFolder", Needs::SecondUser, false,
     [](const Scene& s, const std::string& stem) {
       return earlier_file(s.sticky / (stem + ".pdf"), ::geteuid(), ::getegid(), 0666);
     }},
    {"OthersFileInAnOrdinaryFolder", Needs::SecondUser, false,
     [](const Scene& s, const std::string& stem) {
       return earlier_file(s.home / (stem + ".pdf"), kOtherUser, kOtherUser, 0666);
     }},
    // Links in a shared sticky folder are followed as the kernel follows them there.
    {"OthersLinkInAStickyFolder", Needs::SecondUser, true,
     [](const Scene& s, const std::string& stem) {
       return link_by(kOtherUser, s.sticky / (stem + ".pdf"), users_notes(s, stem));
     }},
    {"OthersDanglingLinkInAStickyFolder", Needs::SecondUser, true,
     [](const Scene& s, const std::string& stem) {
       return link_by(kOtherUser, s.sticky / (stem + ".pdf"), s.home / (stem + "-new.pdf"));
     }},
    {"ChainThroughOthersLinkInAStickyFolder", Needs::SecondUser, true,
     [](const Scene& s, const std::string& stem) {
       const fs::path notes = users_notes(s, stem);
       link_by(kOtherUser, s.sticky / (stem + "-hop.pdf"), notes);
       return link_by(kUser, s.home / (stem + ".pdf"), s.sticky / (stem + "-hop.pdf")).with_file(notes);
     }},
    {"UsersLinkInAStickyFolderExportedByRoot", Needs::ExportAsRoot, true,
     [](const Scene& s, const std::string& stem) {
       return link_by(kUser, s.sticky / (stem + ".pdf"), users_notes(s, stem));
     }},
    {"OwnLinkInAStickyFolder", Needs::Nothing, false,
     [](const Scene& s, const std::string& stem) {
       return link_by(kUser, s.sticky / (stem + ".pdf"), users_notes(s, stem));
     }},
    {"FolderOwnersLinkInAStickyFolder", Needs::SecondUser, false,
     [](const Scene& s, const std::string& stem) {
       return link_by(::geteuid(), s.sticky / (stem + ".pdf"), users_notes(s, stem));
     }},
    {"OthersLinkInAnOrdinaryFolder", Needs::SecondUser, false,
     [](const Scene& s, const std::string& stem) {
       return link_by(kOtherUser, s.home / (stem + ".pdf"), users_notes(s, stem));
     }},
    {"PrivateFile", Needs::Nothing, false,
     [](const Scene& s, const std::string& stem) {
       return earlier_file(s.home / (stem + ".pdf"), kUser, kUserGroup, 0600);
     }},
    {"FileWithAUserAttribute", Needs::UserAttributes, false,
     [](const Scene& s, const std::string& stem) {
       Target target = earlier_file(s.home / (stem + ".pdf"), kUser, kUserGroup, 0644);
       os_check(::setxattr(target.file.c_str(), "user.note", "kept", 4, 0), "setxattr");
       return target;
     }},
};

// What a plain write keeps of a file, and its content.
struct FileState {
  bool exists = false;
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t mode = 0;
  std::string attributes;  // names and values
  std::string content;

  static FileState of(const fs::path& path) {
    FileState state;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return state;
    state = {true, info.st_uid, info.st_gid, info.st_mode & 07777, {}, read_text(path)};
    char names[1024];
    const ssize_t size = ::listxattr(path.c_str(), names, sizeof names);
    for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
      char value[256];
      const ssize_t n = ::getxattr(path.c_str(), names + at, value, sizeof value);
      state.attributes += std::string(names + at) + "=" + std::string(value, n > 0 ? n : 0) + ";";
    }
    return state;
  }
};

// Every regular file the process opens after it is made, other than the targets
// themselves: the widest mode seen (temporaries included that have no name).
class TempProbe {
 public:
  explicit TempProbe(const std::vector<Target>& targets) {
    for (const Target& target : targets) {
      struct stat info {};
      if (::stat(target.file.c_str(), &info) == 0) targets_.insert({info.st_dev, info.st_ino});
    }
    for (const auto& [fd, info] : open_files()) baseline_.insert(fd);
  }

  void look() {
    for (const auto& [fd, info] : open_files()) {
      if (baseline_.contains(fd) || targets_.contains({info.st_dev, info.st_ino})) continue;
      widest |= info.st_mode & 07777;
      ++seen;
    }
  }

  std::uint32_t widest = 0;
  std::uint32_t seen = 0;

 private:
  static std::vector<std::pair<int, struct stat>> open_files() {
    std::vector<std::pair<int, struct stat>> files;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
      struct stat info {};
      if (::stat(entry.path().c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        files.emplace_back(std::stoi(entry.path().filename().string()), info);
      }
    }
    return files;
  }

  std::set<std::pair<dev_t, ino_t>> targets_;
  std::set<int> baseline_;
};

struct Outcome {
  std::string error;  // empty on success
  std::uint32_t widest_temp = 0;
  std::uint32_t temps_seen = 0;
};

// Exports six pages two-up (three sides, so a back file gets a padding side) to one path,
// or to a front and a back path; the error, empty on success.
std::string export_six_pages(FakeRenderer& renderer, const std::vector<fs::path>& paths) {
  const auto request = request_for(6, PagoraLayout::TwoUp, PagoraOrientation::Landscape);
  auto plan = plan_raster_export(request);
  if (!plan) return plan.error();
  if (paths.size() == 2) {
    auto summary = export_front_back(request, *plan, renderer, paths[0], paths[1]);
    return summary ? std::string() : summary.error();
  }
  auto summary = export_single(request, *plan, renderer, paths[0]);
  return summary ? std::string() : summary.error();
}

Outcome run_export(const std::vector<Target>& targets, bool render_fails) {
  TempProbe probe(targets);
  FakeRenderer renderer;
  if (render_fails) renderer.script[5] = blocked_result("gone");
  renderer.before_render = [&] { probe.look(); };
  std::vector<fs::path> paths;
  for (const Target& target : targets) paths.push_back(target.path);
  std::string error = export_six_pages(renderer, paths);
  return {std::move(error), probe.widest, probe.seen};
}

// Runs `run` as `uid`: directly when that is who runs the tests, else in a child that
// drops to the user and reports back through a pipe.
Outcome run_as(uid_t uid, gid_t gid, const std::function<Outcome()>& run) {
  if (uid == ::geteuid()) return run();
  int pipe_fds[2];
  os_check(::pipe(pipe_fds), "pipe");
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    Outcome outcome;
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
      outcome.error = "cannot drop to the user";
    } else {
      outcome = run();
    }
    const std::uint32_t head[2] = {outcome.widest_temp, outcome.temps_seen};
    std::string message(reinterpret_cast<const char*>(head), sizeof head);
    message += outcome.error;
    for (std::size_t at = 0; at < message.size();) {
      const ssize_t n = ::write(pipe_fds[1], message.data() + at, message.size() - at);
      if (n <= 0) ::_exit(2);
      at += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string message;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    message.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  Outcome outcome;
  std::uint32_t head[2] = {0, 0};
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || message.size() < sizeof head) {
    outcome.error = "the exporting child failed";
    return outcome;
  }
  std::memcpy(head, message.data(), sizeof head);
  return {message.substr(sizeof head), head[0], head[1]};
}

class TempFolderScope {
 public:
  explicit TempFolderScope(const fs::path& folder) {
    if (const char* saved = std::getenv("TMPDIR")) saved_ = saved;
    ::setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TempFolderScope() {
    if (saved_) {
      ::setenv("TMPDIR", saved_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }
  TempFolderScope(const TempFolderScope&) = delete;
  TempFolderScope& operator=(const TempFolderScope&) = delete;

 private:
  std::optional<std::string> saved_;
};

class ReplaceTarget : public testing::TestWithParam<std::tuple<ReplaceCase, bool, bool>> {};

TEST_P(ReplaceTarget, AsAPlainWriteWould) {
  const auto& [c, front_back, render_fails] = GetParam();
  if (!kRoot && c.needs == Needs::SecondUser) GTEST_SKIP() << "giving a file to another user needs root";
  if (!kRoot && c.needs == Needs::ExportAsRoot) GTEST_SKIP() << "exports as root";
  Scene scene;
  if (c.needs == Needs::UserAttributes && !keeps_user_attributes(scene.home)) {
    GTEST_SKIP() << "the test folder's file system keeps no user attributes";
  }
  std::vector<Target> targets;
  for (const char* stem : front_back ? std::vector{"front", "back"} : std::vector{"out"}) {
    targets.push_back(c.prepare(scene, stem));
  }
  scene.lock();
  std::vector<FileState> before;
  std::vector<std::optional<fs::path>> links;
  for (const Target& target : targets) {
    before.push_back(FileState::of(target.file));
    links.push_back(fs::is_symlink(target.path) ? std::optional(fs::read_symlink(target.path)) : std::nullopt);
  }
  const std::set<std::string> entries_before = scene.entries();

  const bool as_root = c.needs == Needs::ExportAsRoot;
  Outcome outcome;
  {
    const UmaskScope mask(022);
    const TempFolderScope temp(scene.staging);
    outcome = run_as(as_root ? 0 : kUser, as_root ? 0 : kUserGroup, [&] { return run_export(targets, render_fails); });
  }

  const bool written = !render_fails && !c.refused;
  EXPECT_EQ(outcome.error, render_fails ? kRenderFailed : c.refused ? kDenied : "");
  EXPECT_EQ(outcome.widest_temp & 077, 0u) << "a temporary file had mode " << std::oct << outcome.widest_temp;
  if (!c.refused) {
    EXPECT_GT(outcome.temps_seen, 0u);
  }

  std::set<std::string> entries_expected = entries_before;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const Target& target = targets[i];
    SCOPED_TRACE(target.path.string());
    const FileState after = FileState::of(target.file);
    if (links[i]) {
      EXPECT_TRUE(fs::is_symlink(target.path));
      EXPECT_EQ(fs::read_symlink(target.path), *links[i]);
    }
    if (!before[i].exists) {
      // A plain write creates the file a dangling link names, as a new file.
      ASSERT_EQ(after.exists, written);
      if (!written) continue;
      EXPECT_EQ(after.uid, kUser);
      EXPECT_EQ(after.gid, kUserGroup);
      EXPECT_EQ(after.mode, 0644u) << std::oct << after.mode;
      entries_expected.insert(Scene::entry_name(target.file));
    } else {
      ASSERT_TRUE(after.exists);
      EXPECT_EQ(after.uid, before[i].uid);
      EXPECT_EQ(after.gid, before[i].gid);
      EXPECT_EQ(after.mode, before[i].mode) << std::oct << after.mode;
      EXPECT_EQ(after.attributes, before[i].attributes);
    }
    if (written) {
      EXPECT_EQ(after.content.rfind("%PDF-1.7\n", 0), 0u);
      EXPECT_EQ(xref_faults(after.content), "");
    } else {
      EXPECT_TRUE(after.content == "earlier") << "now " << after.content.size() << " bytes";
    }
    for (const fs::path& name : target.other_names) EXPECT_TRUE(read_text(name) == after.content) << name;
  }
  // No temporary file is left, beside the targets or in the temporary folder.
  EXPECT_EQ(scene.entries(), entries_expected);
}

std::string case_name(const testing::TestParamInfo<ReplaceTarget::ParamType>& info) {
  const auto& [c, front_back, render_fails] = info.param;
  return std::string(c.name) + (front_back ? "FrontBack" : "Single") + (render_fails ? "RenderFails" : "");
}

INSTANTIATE_TEST_SUITE_P(Export, ReplaceTarget,
                         testing::Combine(testing::ValuesIn(kCases), testing::Bool(), testing::Bool()), case_name);

// A file mounted over the target takes no rename: the complete file is then copied in.
TEST(ReplaceTargetAtCommit, RenameRefusedWritesInPlace) {
  TempDir dir;
  write_text(dir / "mounted.pdf", "earlier");
  write_text(dir / "out.pdf", "covered");
  BindMount mount(dir / "mounted.pdf", dir / "out.pdf");
  if (!mount.mounted()) GTEST_SKIP() << "a bind mount needs root";
  FakeRenderer renderer;
  ASSERT_EQ(export_six_pages(renderer, {dir / "out.pdf"}), "");
  EXPECT_EQ(xref_faults(read_text(dir / "mounted.pdf")), "");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"mounted.pdf", "out.pdf"}));
}

// The new file is staged on the target's own file system, which then has no room for
// the copy as well: refused before the old content is touched.
TEST(ReplaceTargetAtCommit, NoRoomForTheCopyLeavesTheOldContent) {
  TinyFileSystem tiny(1 << 20);
  if (!tiny.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
  write_text(tiny / "out.pdf", "earlier");
  // A second link keeps the file from being renamed over.
  fs::create_hard_link(tiny / "out.pdf", tiny / "twin.pdf");
  FakeRenderer renderer;
  for (const std::uint32_t page : {0u, 1u}) renderer.script[page] = rendered_result(noise_png(page));
  EXPECT_EQ(export_six_pages(renderer, {tiny / "out.pdf"}),
            "pagora-write-failed: No space left on device (os error 28)");
  EXPECT_TRUE(read_text(tiny / "out.pdf") == "earlier");
  EXPECT_EQ(tiny.entries(), (std::vector<std::string>{"out.pdf", "twin.pdf"}));
}

}  // namespace
}  // namespace pagora::raster
