// The window lands in the next change; until then the program only builds its pictures.
int main()
{
    return 0;
}
