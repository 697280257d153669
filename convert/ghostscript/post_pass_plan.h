// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "convert/pdf/pdf_post_pass.h"
#include "settings/conversion_settings.h"
#include "settings/security_variant.h"

// The post-pass the chosen output needs; nothing when Ghostscript's PDF is
// the finished one.
std::optional<PostPassRequest> PlanPostPass(SecurityVariant variant,
                                            const ConversionSettings& settings,
                                            const std::string& jobTitle);
