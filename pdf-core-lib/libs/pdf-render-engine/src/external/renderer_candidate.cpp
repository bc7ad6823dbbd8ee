#include "external/renderer_candidate.hpp"

namespace pdf_render {
namespace {

bool mentions_mutool(std::string_view command) {
  std::string lowered(command);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered.find("mutool") != std::string::npos;
}

}  // namespace

std::vector<RendererCandidate> renderer_candidates(const std::optional<std::string>& configured) {
  std::vector<RendererCandidate> candidates;
  if (configured) candidates.push_back({*configured, mentions_mutool(*configured)});
  candidates.push_back({"pdftoppm", false});
  candidates.push_back({"mutool", true});
  return candidates;
}

std::string_view style_name(const RendererCandidate& candidate) {
  return candidate.mutool_style ? "mutool" : "pdftoppm";
}

std::string candidate_label(const RendererCandidate& candidate) {
  return std::string(style_name(candidate)) + " (" + candidate.command + ")";
}

std::filesystem::path renderer_output_file(const RendererCandidate& candidate, const std::filesystem::path& root) {
  return root / (candidate.mutool_style ? "mutool-page.png" : "page.png");
}

std::vector<std::string> renderer_arguments(const RendererCandidate& candidate, const std::filesystem::path& root,
                                            const std::filesystem::path& input_pdf, std::uint64_t page_number,
                                            std::uint32_t dpi, std::uint32_t max_edge_px, RendererSizing sizing) {
  const std::string page = std::to_string(page_number);
  const std::string resolution = std::to_string(dpi);
  const std::string edge = std::to_string(max_edge_px);
  if (candidate.mutool_style) {
    // With -r given, -w and -h are upper bounds: the page keeps its proportions and is never enlarged.
    return {"draw", "-o", renderer_output_file(candidate, root).string(), "-r", resolution, "-w", edge, "-h", edge,
            input_pdf.string(), page};
  }
  // -cropbox: the visible area, as PDFium and mutool draw it, not pdftoppm's default media box.
  // pdftoppm appends ".png" to the name it is given.
  std::vector<std::string> args{"-singlefile", "-f", page, "-l", page, "-png", "-cropbox"};
  // -W and -H crop the drawing and stop at the page's own edges.
  switch (sizing) {
    case RendererSizing::AtResolution: {
      // A page that fits comes out whole, one that does not comes out one pixel past the edge.
      const std::string past_edge = std::to_string(std::uint64_t{max_edge_px} + 1);
      args.insert(args.end(), {"-r", resolution, "-W", past_edge, "-H", past_edge});
      break;
    }
    case RendererSizing::ScaledToEdge:
      args.insert(args.end(), {"-scale-to", edge});
      break;
    case RendererSizing::ScaledToEdgeCut:
      args.insert(args.end(), {"-scale-to", edge, "-W", edge, "-H", edge});
      break;
  }
  args.insert(args.end(), {input_pdf.string(), (root / "page").string()});
  return args;
}

}  // namespace pdf_render
