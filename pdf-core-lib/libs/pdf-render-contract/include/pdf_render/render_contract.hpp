// The render contract: everything shared by those who ask for page images and those who make them.
#pragma once

#include <pdf_render/engine_outcome.hpp>
#include <pdf_render/render_contract_json.hpp>
#include <pdf_render/render_enums.hpp>
#include <pdf_render/render_purpose.hpp>
#include <pdf_render/render_request.hpp>
#include <pdf_render/render_session_types.hpp>
