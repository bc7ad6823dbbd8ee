// Session rendering with substitutable engine backends, for tests.
#pragma once

#include <pdf_render/session.hpp>

#include "../engine/engine.hpp"

namespace pdf_render {

// The request a session render builds for a page and purpose.
RenderRequest session_render_request(const RenderSession& session, std::uint32_t page_index, RenderPurpose purpose);

RenderPageResult render_session_page_with(const RenderSession& session, std::uint32_t page_index,
                                          RenderPurpose purpose, const EngineBackends& backends);

}  // namespace pdf_render
