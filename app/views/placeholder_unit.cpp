// Keeps the library non-empty until its views land.
namespace app::views_detail {
int anchor = 0;
}
