
v
@com.varnok.zelXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX.
string$
app_name
Zel Engine Application