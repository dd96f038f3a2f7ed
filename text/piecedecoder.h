// UTF-8 decoded in pieces cut anywhere (see Codec::PieceDecoder).
#pragma once

#include "codec.h"

std::unique_ptr<Codec::PieceDecoder> utf8PieceDecoder();
