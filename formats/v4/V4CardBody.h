#pragma once

#include "document/CardDocument.h"
#include "formats/v4/V4XmlElement.h"

namespace brevann {

// The card body inside a version 4 `card` element, in our own rendering:
//
//   <document background="COLOUR">       background only when the card has a colour
//   <html>the card's HTML as text</html>
//   <picture name="NAME" format="png">Base64 of the picture bytes</picture>
//   </document>
//
// COLOUR is the card colour as a Windows colour integer (0x00BBGGRR) in
// decimal. The plain text is not written: it is what the HTML shows.
// Reading is tolerant: a card without a `document` element has an empty
// body, pictures without a name or with bad Base64 are left out.

// Replaces every child of cardTag with the body; color -1 for no colour.
void writeV4CardBody(V4XmlElement& cardTag, const CardDocument& document, int color);

// The body of cardTag; color (when given) receives the background colour,
// -1 for none.
CardDocument readV4CardBody(const V4XmlElement& cardTag, int* color);

}  // namespace brevann
