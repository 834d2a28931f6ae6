/* A program that only carries data/menuex_windres.rc, for vrmsg extract to read. */
int main(void) { return 0; }
