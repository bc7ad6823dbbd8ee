/*
 * Reads and checks a front-end build folder. Every file below the folder is listed and sorted by
 * relative path. There must be exactly index.html at the top plus one .js and one .css directly
 * under assets, and each is read into its slot under a "/"-prefixed key. The page's src= and href=
 * values are then scanned: apart from data: and "#" references, each must name the script or
 * stylesheet key, and both must be named. Any failure returns a message instead of a partial
 * result.
 */
#include "front_end_output.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace pagora::assetgen {
namespace {

namespace fs = std::filesystem;

std::expected<std::vector<std::uint8_t>, std::string> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected("cannot read " + path.string());
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// "/assets/x", "./assets/x" and "assets/x" all name the key "/assets/x" from the page.
std::string reference_key(std::string_view ref) {
  // Query strings and fragments stay in the key, so a reference such as "/assets/x?v=1" matches no
  // file key.
  if (ref.starts_with("./")) ref.remove_prefix(1);
  if (!ref.starts_with("/")) return "/" + std::string(ref);
  return std::string(ref);
}

}  // namespace

std::vector<std::string> page_references(std::string_view html) {
  std::string lower(html);
  // Attribute names are found in a lowercased copy of the same length, while values are cut from
  // the original text so their case is kept.
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
  std::vector<std::string> refs;
  for (std::string_view attr : {"src=", "href="}) {
    for (std::size_t at = lower.find(attr); at != std::string::npos; at = lower.find(attr, at + 1)) {
      // The name must follow white space, so "data-src=" is skipped, and so is an attribute at the
      // very start of the page.
      if (at == 0 || !std::isspace(static_cast<unsigned char>(lower[at - 1]))) continue;
      std::size_t start = at + attr.size();
      // An attribute at the very end of the page has no value and stops the scan for that name.
      if (start >= html.size()) break;
      std::size_t end;
      if (html[start] == '"' || html[start] == '\'') {
        // A quoted value runs to the matching quote of the same kind, and an unquoted value ends
        // at white space or '>'. If no end is found, the value runs to the end of the page.
        end = html.find(html[start], start + 1);
        ++start;
      } else {
        end = html.find_first_of(" \t\r\n>", start);
      }
      if (end == std::string_view::npos) end = html.size();
      refs.emplace_back(html.substr(start, end - start));
    }
  }
  return refs;
}

std::expected<FrontEndOutput, std::string> read_front_end_output(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return std::unexpected("front-end output folder missing: " + dir.string());

  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Paths are stored relative to dir, so "assets/app.js" can be compared with "assets" and used
    // as a key.
    if (!it->is_directory()) files.push_back(fs::relative(it->path(), dir));
  }
  if (ec) return std::unexpected("cannot list " + dir.string() + ": " + ec.message());
  // Sorting makes the first unexpected file that gets reported the same whatever order the
  // directory is listed in.
  std::ranges::sort(files);

  FrontEndOutput out;
  int pages = 0, scripts = 0, styles = 0;
  for (const fs::path& rel : files) {
    const std::string name = rel.generic_string();
    FrontEndFile* slot = nullptr;
    int* count = nullptr;
    if (name == "index.html") {
      slot = &out.page;
      count = &pages;
    } else if (rel.parent_path() == "assets" && ends_with(name, ".js")) {
      slot = &out.script;
      count = &scripts;
    } else if (rel.parent_path() == "assets" && ends_with(name, ".css")) {
      slot = &out.stylesheet;
      count = &styles;
    } else {
      return std::unexpected("front-end output holds an unexpected file: " + name);
    }
    auto bytes = read_file(dir / rel);
    if (!bytes) return std::unexpected(bytes.error());
    *slot = FrontEndFile{"/" + name, std::move(*bytes)};
    ++*count;
  }
  // A second script overwrites the slot, so these counts catch duplicates. Two .js files, for
  // example, give scripts == 2 and fail here.
  if (pages != 1 || scripts != 1 || styles != 1) {
    return std::unexpected("front-end output must hold exactly index.html, one assets/*.js and one assets/*.css; found " +
                           std::to_string(pages) + " page(s), " + std::to_string(scripts) + " script(s), " +
                           std::to_string(styles) + " stylesheet(s)");
  }

  // The view borrows out.page's bytes without copying; they must not change while html and the
  // references are in use.
  const std::string_view html(reinterpret_cast<const char*>(out.page.bytes.data()), out.page.bytes.size());
  bool names_script = false, names_style = false;
  for (const std::string& ref : page_references(html)) {
    if (ref.starts_with("data:") || ref.starts_with("#")) continue;
    const std::string key = reference_key(ref);
    if (key == out.script.key) {
      names_script = true;
    } else if (key == out.stylesheet.key) {
      names_style = true;
    } else {
      return std::unexpected("index.html names a file the output does not hold: " + ref);
    }
  }
  if (!names_script || !names_style) {
    return std::unexpected("index.html must name " + out.script.key + " and " + out.stylesheet.key);
  }
  return out;
}

}  // namespace pagora::assetgen
