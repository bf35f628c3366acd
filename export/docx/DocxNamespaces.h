/*
 * Namespace URIs and relationship type URIs of the Office Open XML package, shared by the writers
 * of each part. The first group are XML namespaces, bound to a prefix or set as the default
 * namespace. The second group are Type values for DocxRelations::add. As inline constexpr arrays,
 * each has a single definition across all translation units.
 */
#pragma once

namespace brevann::docx {

inline constexpr char kWordNs[] = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr char kRelationshipsNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr char kPackageRelationshipsNs[] = "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr char kContentTypesNs[] = "http://schemas.openxmlformats.org/package/2006/content-types";
inline constexpr char kDrawingNs[] = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
inline constexpr char kGraphicNs[] = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr char kPictureNs[] = "http://schemas.openxmlformats.org/drawingml/2006/picture";

// The type of _rels/.rels' one relationship, which points at word/document.xml.
inline constexpr char kOfficeDocumentType[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr char kStylesType[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline constexpr char kNumberingType[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering";
inline constexpr char kImageType[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
inline constexpr char kHyperlinkType[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";

}  // namespace brevann::docx
