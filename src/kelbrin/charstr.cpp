// Placeholder bodies; the real ones follow.
#include "kelbrin/charstr.h"

namespace kb {
const unsigned char kBaseUpper[256] = {};
const unsigned char kBaseLower[256] = {};
}  // namespace kb

char ToUpper(char c) { (void)c; return c; }
char ToLower(char c) { (void)c; return c; }
char* ToUpper(char* s) { (void)s; return s; }
char* ToLower(char* s) { (void)s; return s; }
const char* ToStr(int32_t v) { (void)v; return nullptr; }
int ICompChar(char a, char b) { (void)a; (void)b; return 0; }
int ICompTo(const char* a, const char* b) { (void)a; (void)b; return 0; }
int ICompSub(const char* text, const char* pat) { (void)text; (void)pat; return 0; }
int ICompSub(const char* text, const char* pat, unsigned n) { (void)text; (void)pat; (void)n; return 0; }
const char* IFirstChar(const char* s, char c) { (void)s; (void)c; return nullptr; }
const char* IFirstSub(const char* s, const char* pat) { (void)s; (void)pat; return nullptr; }
const char* ILastChar(const char* s, char c) { (void)s; (void)c; return nullptr; }
const char* ILastSub(const char* s, const char* pat) { (void)s; (void)pat; return nullptr; }
const char* LastSub(const char* s, const char* pat) { (void)s; (void)pat; return nullptr; }
int IsDBCSLeadByte(char c, int type) { (void)c; (void)type; return 0; }
char ToDBCSUpper(char c, int type) { (void)c; (void)type; return c; }
char ToDBCSLower(char c, int type) { (void)c; (void)type; return c; }
char* ToDBCSUpper(char* s, int type) { (void)s; (void)type; return s; }
char* ToDBCSLower(char* s, int type) { (void)s; (void)type; return s; }
const char* FirstDBCSChar(const char* s, char c, int type) { (void)s; (void)c; (void)type; return nullptr; }
const char* FirstDBCSSub(const char* s, const char* pat, int type) { (void)s; (void)pat; (void)type; return nullptr; }
const char* IFirstDBCSChar(const char* s, char c, int type) { (void)s; (void)c; (void)type; return nullptr; }
const char* IFirstDBCSSub(const char* s, const char* pat, int type) { (void)s; (void)pat; (void)type; return nullptr; }
int ICompDBCSSub(const char* text, const char* pat, int type) { (void)text; (void)pat; (void)type; return 0; }
int ICompDBCSSub(const char* text, const char* pat, unsigned n, int type) { (void)text; (void)pat; (void)n; (void)type; return 0; }
int ICompDBCSTo(const char* a, const char* b, int type) { (void)a; (void)b; (void)type; return 0; }
int DontSortDBCS(int type) { (void)type; return 0; }
uint16_t GetDBCSState(char lead, char trail, int type) { (void)lead; (void)trail; (void)type; return 0; }
int IsCharAlphaNumeric(char c, int type) { (void)c; (void)type; return 0; }
int IsDBCSSignChar(char lead, char trail, int type) { (void)lead; (void)trail; (void)type; return 0; }
int IsDBCSNumberChar(char lead, char trail, int type) { (void)lead; (void)trail; (void)type; return 0; }
int IsDBCSNumDotChar(char lead, char trail, int type) { (void)lead; (void)trail; (void)type; return 0; }
